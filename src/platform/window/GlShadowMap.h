#pragma once

// A square depth texture to draw the sun's view into and to sample with depth
// comparison (linear, so each look-up is already a 2x2 blend), made again
// when the size changes. Needs a current OpenGL context for every call.
class GlShadowMap {
  public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Binds it for drawing at size x size; false when the driver refuses it.
    bool Bind(int size);
    unsigned depthTexture() const { return depth_; }
    int size() const { return size_; }

  private:
    void Release();

    unsigned framebuffer_ = 0, depth_ = 0;
    int size_ = 0;
    bool complete_ = false;
};
