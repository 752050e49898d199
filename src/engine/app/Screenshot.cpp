#include "engine/app/Screenshot.h"

#include "platform/files/Files.h"

// The writer's functions stay private to this file, so another user of stb_image_write in the
// program does not clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace wattle {

Result<> writePng(const std::string& path, int width, int height,
                  const std::vector<unsigned char>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return fail("no picture to write to \"" + path + "\"");
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        return fail("cannot encode the picture for \"" + path + "\"");
    if (std::string error; !writeOutputFile(path, png, error))
        return fail(error);
    return {};
}

}  // namespace wattle
