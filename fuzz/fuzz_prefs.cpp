// The preference file as found on disk. Whatever it holds, opening it never crashes; a file the
// store accepts saves and reads back to the same values; a file it rejects is kept aside byte for
// byte, so nothing the player had is lost.
#include "FuzzSupport.h"
#include "engine/core/PrefStore.h"

using namespace wattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const fuzz::fs::path dir = fuzz::scratch();
    const fuzz::fs::path file = dir / "prefs.json";
    std::error_code ec;
    for (const char* name : {"prefs.json", "prefs.json.damaged", "prefs.json.tmp"})
        fuzz::fs::remove(dir / name, ec);
    std::string_view input = fuzz::asText(data, size);
    fuzz::writeFile(file, input);

    PrefStore store;
    if (!store.open(file.string())) {
        if (fuzz::readFile(dir / "prefs.json.damaged") != input)
            fuzz::broken("a rejected file was not kept aside unchanged");
        if (fuzz::fs::exists(file))
            fuzz::broken("a rejected file was left in place");
        return 0;
    }
    // Accepted: a save and a fresh read give every key back with its value.
    const char* keys[] = {"HighScore", "GraphicsQuality", "AimAssist", "InvertY"};
    int before[4];
    for (int i = 0; i < 4; ++i) before[i] = store.getInt(keys[i], -12345);
    if (!store.save())
        fuzz::broken("an accepted file could not be saved again");
    PrefStore again;
    if (!again.open(file.string()))
        fuzz::broken("a saved file reads back as damaged");
    for (int i = 0; i < 4; ++i)
        if (again.getInt(keys[i], -12345) != before[i])
            fuzz::broken("a saved value read back differently");
    return 0;
}
