#pragma once
// Draws the interface's draw list with OpenGL ES 3 over whatever the frame holds, in the batches
// UiBatches works out: one small program per kind of draw (flat rectangle, rounded rectangle or
// outline, ring, text from a font atlas, uploaded once per atlas), all the vertices in one upload.
// Needs a current GL context; the canvas itself does not.
#include <array>
#include <map>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiBatches.h"

namespace wattle {

class UiRendererGL {
public:
    UiRendererGL() = default;
    ~UiRendererGL();
    UiRendererGL(const UiRendererGL&) = delete;
    UiRendererGL& operator=(const UiRendererGL&) = delete;

    // Compiles the programs; fails with the driver's reason.
    Result<> init();
    // Draws on the current framebuffer of width x height pixels.
    void draw(const DrawList& list, Fonts& fonts, int width, int height);
    // The same from batches worked out before (buildUiBatches reads the fonts, so it stays on
    // the thread that lays out).
    void draw(const std::vector<UiBatch>& batches, int width, int height);

    int drawCalls() const { return drawCalls_; }

private:
    unsigned atlasTexture(unsigned atlasId, int w, int h, const unsigned char* alpha);

    std::array<GlProgram, 5> programs_;  // by UiProgram
    unsigned vao_ = 0, vbo_ = 0;
    std::map<unsigned, unsigned> textures_;  // font atlas id -> GL texture
    int drawCalls_ = 0;
};

}  // namespace wattle
