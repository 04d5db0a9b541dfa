// The XML storage routines: what they read, what they leave, what they write.

#include "foundation/Huffman.h"
#include "foundation/XmlElement.h"
#include "study/Exceptions.h"
#include "study/XMLIO.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace DravonoImpl;

namespace {

// Writes the element on one line without indentation, the same form as XmlText::Write.
std::string Text(const XML::TElement& element) {
    std::ostringstream out;
    element.Write(out, "", true, false);
    return out.str();
}

// Builds a parent P with one Date child whose attributes come from space-separated name and value
// pairs. The parent is returned so a test can see whether the child was removed.
std::unique_ptr<XML::TElement> DateElement(const std::string& attributes) {
    auto parent = std::make_unique<XML::TElement>("P");
    XML::TElement* date = parent->AddElement("Date");
    std::istringstream pairs(attributes);
    std::string name, value;
    while (pairs >> name >> value)
        date->AddAttribute(name, value);
    return parent;
}

// Renders only the parts that are set, and "empty" when there is no year.
std::string DateText(const Utils::TDate& date) {
    if (!date.HasYear())
        return "empty";
    std::string text = std::to_string(date.GetYear());
    if (date.HasMonth())
        text += "-" + std::to_string(date.GetMonth());
    if (date.HasDay())
        text += "-" + std::to_string(date.GetDay());
    return text;
}

} // namespace

TEST(XMLIO, ReadDateAcceptsOnlyLegalDates) {
    const struct {
        const char* Attributes;
        const char* Date;
    } cases[] = {
        {"y 2004 m 2 d 29", "2004-2-29"}, {"y 2004 m 2 d 30", "empty"}, {"y 2004 m 2", "2004-2"},
        {"y 1600", "empty"},             {"y abc", "empty"},          {"m 3", "empty"},
        {"y 2004 m 13", "empty"},         {"y 9999 m 12 d 31", "9999-12-31"},
        {"y 2003 m 2 d 29", "empty"},     {"y 2004 m x", "empty"},     {"y 2004 d 3", "2004"},
    };
    for (const auto& c : cases) {
        auto element = DateElement(c.Attributes);
        EXPECT_EQ(DateText(ReadDate(element.get())), c.Date) << c.Attributes;
        // ReadDate removes the Date child whether or not it parsed.
        EXPECT_EQ(element->GetElementCount(), 0u) << c.Attributes;
    }
    auto kept = DateElement("y abc");
    // Passing false as the third argument leaves the child in place.
    EXPECT_EQ(DateText(ReadDate(kept.get(), "Date", false)), "empty");
    EXPECT_EQ(Text(*kept), "<P><Date y=\"abc\"/></P>");
}

TEST(XMLIO, InsertDateWritesAsFarAsTheDateIsSet) {
    XML::TElement element("P");
    Utils::TDate date;
    // An empty date inserts no element.
    InsertDate(&element, date);
    EXPECT_EQ(Text(element), "<P/>");
    date.Set(2004, 3, 7);
    InsertDate(&element, date);
    Utils::TDate year;
    year.SetYear(1999);
    InsertDate(&element, "Start", year);
    EXPECT_EQ(Text(element), "<P><Date y=\"2004\" m=\"3\" d=\"7\"/><Start y=\"1999\"/></P>");
}

TEST(XMLIO, AttributesAreConsumedAndInsertedInPlace) {
    XML::TElement element("P");
    element.AddAttribute("a", "1");
    element.AddAttribute("b", "false");
    element.AddAttribute("c", "x");
    // An existing attribute is replaced in its own position, and an empty value for a missing name
    // adds nothing.
    InsertAttribute(&element, "a", "2");
    InsertAttribute(&element, "missing", "");
    EXPECT_EQ(Text(element), "<P a=\"2\" b=\"false\" c=\"x\"/>");
    EXPECT_TRUE(ReadBoolAttribute(&element, "b", false));
    // The first read consumed b, so this read gets the default.
    EXPECT_FALSE(ReadBoolAttribute(&element, "b", false));
    EXPECT_EQ(ReadAttribute(&element, "c"), "x");
    EXPECT_EQ(ReadAttribute(&element, "c"), "");
    // An empty value removes an existing attribute; new names go at the end.
    InsertAttribute(&element, "a", "");
    InsertAttribute(&element, "d", "4");
    EXPECT_EQ(Text(element), "<P d=\"4\"/>");
}

TEST(XMLIO, BooleansAreStrict) {
    EXPECT_EQ(BoolToString(true), "TRUE");
    EXPECT_EQ(BoolToString(false), "FALSE");
    EXPECT_TRUE(StringToBool("TRUE"));
    EXPECT_FALSE(StringToBool("FALSE"));
    // Only exact upper-case TRUE and FALSE are accepted; a lower-case value, a leading space or an
    // empty string throws EInvalidFile quoting the text.
    for (const char* text : {"false", " TRUE", ""}) {
        try {
            StringToBool(text);
            ADD_FAILURE() << text;
        } catch (const Dravono::EInvalidFile& error) {
            EXPECT_EQ(std::string(error.what()), "\"" + std::string(text) + "\" is not a legal value for a boolean attribute.");
        }
    }
}

TEST(XMLIO, ElementTextsAreConsumedAndWrittenOnlyWhenNotEmpty) {
    XML::TElement element("P");
    element.AddElement("X", "abc");
    element.AddElement("Y", "def")->AddAttribute("k", "v");
    // Reading removes a child that holds only text. Y also has an attribute, so it stays with its
    // text cleared.
    EXPECT_EQ(ReadElementText(&element, "X").GetValue(), "abc");
    EXPECT_EQ(ReadElementText(&element, "Y").GetValue(), "def");
    EXPECT_EQ(ReadElementText(&element, "Z").GetValue(), "");
    EXPECT_EQ(Text(element), "<P><Y k=\"v\"/></P>");
    // Empty text inserts nothing, "new" fills the existing Y, and Z is created.
    InsertElementText(TUnicode(""), &element, "Y");
    InsertElementText(TUnicode("new"), &element, "Y");
    InsertElementText(TUnicode("z"), &element, "Z");
    EXPECT_EQ(Text(element), "<P><Y k=\"v\">new</Y><Z>z</Z></P>");
}

TEST(XMLIO, CompressElementStoresTheDeclarationAndTheElement) {
    XML::TElement empty("A");
    Compression::THuffman huffman;
    // The declaration comes before the element, even for an element with no content.
    EXPECT_EQ(Compression::DecompressToString(huffman, CompressElement(&empty)), "<?xml version='1.0'?><A/>");
    XML::TElement element("A");
    element.AddElement("B", "t");
    // Nested elements are written with line breaks around children and text.
    EXPECT_EQ(Compression::DecompressToString(huffman, CompressElement(&element)),
              "<?xml version='1.0'?><A>\n<B>\nt\n</B>\n</A>");
}
