#pragma once

// An offscreen picture to draw into: a colour texture and a depth buffer, made
// again when the size changes. Needs a current OpenGL context for every call.
class GlTarget {
  public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Binds it for drawing at width x height; false when the driver refuses it.
    bool Bind(int width, int height);
    unsigned colorTexture() const { return color_; }

  private:
    void Release();

    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool complete_ = false;
};
