// Demo files: any bytes read into a whole demo or give one error naming the file.
#include <sstream>

#include "FuzzSupport.h"
#include "engine/app/Demo.h"

using namespace wattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in{std::string(fuzz::asText(data, size))};
    Result<Demo> demo = parseDemo(in, "fuzz.wdm");
    if (!demo) {
        if (demo.error().rfind("fuzz.wdm", 0) != 0)
            fuzz::broken("a demo was refused without naming its file");
        return 0;
    }
    for (const DemoFrame& f : demo->frames)
        if (!(f.delta >= 0 && f.delta <= 1))
            fuzz::broken("a frame time outside 0..1 s was accepted");
    return 0;
}
