#include "platform/settings/Registry.h"
#include "platform/settings/RegistryKey.h"

#include "foundation/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

using namespace Settings;

namespace {

const char* const ReaderKey = "Software\\Dravono\\Data Reader\\";

// Points the user's configuration folder at a fresh temporary folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        MHadPrevious = previous != nullptr;
        if (previous)
            MPrevious = previous;
        setenv("XDG_CONFIG_HOME", MFolder.Path("config").c_str(), 1);
    }
    void TearDown() override {
        if (MHadPrevious)
            setenv("XDG_CONFIG_HOME", MPrevious.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::string IniFile() const { return MFolder.Path("config/Dravono/Data Reader.ini"); }

    TTempFolder MFolder;
    std::string MPrevious;
    bool MHadPrevious = false;
};

} // namespace

TEST(ValidateKeyTest, NormalForms) {
    struct {
        const char* Key;
        const char* Normal;
    } cases[] = {
        {"Software\\Dravono\\Data Reader\\", "Software\\Dravono\\Data Reader\\"},
        {"Software\\\\Dravono \\  Data Reader", "Software\\Dravono\\Data Reader\\"},
        {"\\Software\\A  B\t\\", "Software\\A  B\\"},
        {"  \\ \\\\", ""},
        {"", ""},
        {"x", "x\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateKey(c.Key), c.Normal) << c.Key;
}

TEST(RegistryKeyTest, KeepsANormalNonEmptyKey) {
    TRegistryKey key;
    EXPECT_EQ(key.GetKey(), "Software\\Your Company\\Your Application\\");
    key.SetKey("Software\\\\Dravono\\ Data Reader ");
    EXPECT_EQ(key.GetKey(), ReaderKey);
    key.SetKey(" \\ \\");
    EXPECT_EQ(key.GetKey(), TRegistryKey::DefaultKey);
}

TEST_F(SettingsTest, ValuesLiveInTheApplicationsIniFileUnderNestedGroups) {
    EXPECT_EQ(SettingsFileName(ReaderKey), IniFile());
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm\\MainForm at 1280x1024", true));
        registry.WriteInteger("Left", -12);
        registry.WriteBool("Maximized", true);
        registry.WriteString("InfoPages", "Pagé 1, \"two\"");
        registry.CloseKey();
    }
    std::string text = TTempFolder::Read(IniFile());
    EXPECT_NE(text.find("[MainForm]"), std::string::npos) << text;

    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(std::string(ReaderKey) + "Other", false));
    EXPECT_TRUE(registry.KeyExists(std::string(ReaderKey) + "MainForm"));
    ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
    EXPECT_TRUE(registry.KeyExists("MainForm at 1280x1024"));
    ASSERT_TRUE(registry.OpenKey("MainForm at 1280x1024", false));
    EXPECT_EQ(registry.GetCurrentPath(), std::string(ReaderKey) + "MainForm\\MainForm at 1280x1024\\");
    EXPECT_EQ(registry.ReadInteger("Left"), -12);
    EXPECT_EQ(registry.ReadBool("Maximized"), true);
    EXPECT_EQ(registry.ReadString("InfoPages"), "Pagé 1, \"two\"");
    EXPECT_FALSE(registry.ValueExists("Top"));
    EXPECT_EQ(registry.ReadInteger("Top"), std::nullopt);
    EXPECT_TRUE(registry.DeleteValue("Left"));
    EXPECT_FALSE(registry.ValueExists("Left"));
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeReadAsMissing) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\n"
                                                    "Left=abc\n"
                                                    "Top=12x\n"
                                                    "Width=99999999999\n"
                                                    "Height=\" 300 \"\n"
                                                    "Maximized=maybe\n"
                                                    "Flag=TRUE\n"
                                                    "List=a, b\n"
                                                    "Rect=@Rect(1 2 3 4)\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
    EXPECT_EQ(registry.ReadInteger("Left"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Top"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Width"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Height"), 300);
    EXPECT_EQ(registry.ReadBool("Maximized"), std::nullopt);
    EXPECT_EQ(registry.ReadBool("Flag"), true);
    EXPECT_EQ(registry.ReadString("List"), std::nullopt);
    EXPECT_EQ(registry.ReadString("Rect"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Rect"), std::nullopt);
}

TEST_F(SettingsTest, PathsThatNameNoApplicationAreRefused) {
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey("Software\\Dravono", true));
    EXPECT_FALSE(registry.OpenKey("", true));
    EXPECT_FALSE(registry.OpenKey("Hardware\\Dravono\\Data Reader", true));
    EXPECT_FALSE(registry.OpenKey("Software\\Dravono\\Data Reader\\a/b", true));
    EXPECT_THROW(registry.WriteInteger("Left", 1), ESettingsError);
    ASSERT_TRUE(registry.OpenKey(ReaderKey, true));
    EXPECT_THROW(registry.WriteInteger("a/b", 1), ESettingsError);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReported) {
    // A plain file where the organisation's folder belongs.
    std::filesystem::create_directories(MFolder.Path("config"));
    MFolder.Write("config/Dravono", "");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ReaderKey, true));
    registry.WriteInteger("Left", 1);
    try {
        registry.CloseKey();
        FAIL() << "saved where a file stands in the way";
    } catch (const ESettingsError& error) {
        // The file and the system's cause.
        EXPECT_EQ(std::string(error.what()), "The settings could not be saved to \"" + IniFile() +
                                                 "\": " + std::generic_category().message(ENOTDIR) + ".");
    }
}
