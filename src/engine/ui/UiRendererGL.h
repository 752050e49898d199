#pragma once
// Draws the interface's draw list with OpenGL ES 3 over whatever the frame holds: rounded
// rectangles with outlines and rings from one signed-distance shader, text from the font atlases
// (uploaded once per atlas). Needs a current GL context; the canvas itself does not.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"

namespace wattle {

class UiRendererGL {
public:
    UiRendererGL() = default;
    ~UiRendererGL();
    UiRendererGL(const UiRendererGL&) = delete;
    UiRendererGL& operator=(const UiRendererGL&) = delete;

    // Compiles the shader; false with the driver's reason.
    bool init(std::string& error);
    // Draws on the current framebuffer of width x height pixels.
    void draw(const DrawList& list, int width, int height);

    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y;    // pixels
        float lx, ly;  // position inside the shape, pixels from its top left
        float w, h;    // the shape's size
        float r, g, b, a;
        float or_, og, ob, oa;  // outline colour
        float radius, outline, kind, fraction;
        float u, v;
    };
    void quad(const DrawCommand& c, float kind);
    void text(const DrawCommand& c);
    void flush(unsigned texture);
    unsigned atlasTexture(unsigned atlasId, int w, int h, const unsigned char* alpha);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int screenLoc_ = -1, texLoc_ = -1;
    std::vector<Vertex> vertices_;
    std::map<unsigned, unsigned> textures_;  // font atlas id -> GL texture
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
};

}  // namespace wattle
