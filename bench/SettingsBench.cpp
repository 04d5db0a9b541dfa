// What reading the settings costs the window thread with 4 MB of settings
// (60,000 keys in 600 sections, as years of other programs' keys may leave):
// opening a key and reading ten values, which reads the file again only when
// it changed, against parsing the whole text, which a changed file costs.
//
// Counters: keys, the keys of the file; bytes, its size.

#include "platform/settings/IniText.h"
#include "platform/settings/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const char* const MainForm = "Software\\Dravono\\Data Reader\\MainForm";

struct TLargeSettings {
    std::string Folder;
    std::string Text;
    TLargeSettings() {
        std::string name = (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX").string();
        Folder = ::mkdtemp(name.data());
        setenv("XDG_CONFIG_HOME", (Folder + "/config").c_str(), 1);
        std::filesystem::create_directories(Folder + "/config/Dravono");
        Text = "[MainForm]\n";
        for (int i = 0; i < 10; ++i)
            Text += "Value" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
        for (int section = 0; section < 600; ++section) {
            Text += "\n[Other%20Program " + std::to_string(section) + "]\n";
            for (int key = 0; key < 100; ++key)
                Text += "Key" + std::to_string(key) + "=" + std::string(50, 'v') + "\n";
        }
        std::ofstream(Folder + "/config/Dravono/Data Reader.ini", std::ios::binary) << Text;
    }
    ~TLargeSettings() { std::filesystem::remove_all(Folder); }
};

TLargeSettings& Settings4MB() {
    static TLargeSettings settings;
    return settings;
}

void Counters(benchmark::State& state) {
    state.counters["bytes"] = static_cast<double>(Settings4MB().Text.size());
    state.counters["keys"] = 60010;
}

void BM_OpenKeyAndReadTenValues(benchmark::State& state) {
    Settings4MB();
    for (auto _ : state) {
        Settings::TRegistry registry;
        registry.OpenKey(MainForm, false);
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(registry.ReadInteger("Value" + std::to_string(i)));
    }
    Counters(state);
}
BENCHMARK(BM_OpenKeyAndReadTenValues)->Unit(benchmark::kMillisecond);

void BM_ParseTheWholeText(benchmark::State& state) {
    const std::string& text = Settings4MB().Text;
    for (auto _ : state) {
        std::string cause;
        benchmark::DoNotOptimize(Settings::TIniText::Parse(text, cause));
    }
    Counters(state);
}
BENCHMARK(BM_ParseTheWholeText)->Unit(benchmark::kMillisecond);

} // namespace
