#pragma once
#include <memory>
#include <string>
#include <vector>

// Draws the active scene in 3D: every enabled Renderer with a Mesh on an active
// object, through the active camera (see Camera), lit by RenderSettings' sun,
// with its sky and fog, and the camera's filter over the view. Needs a current
// OpenGL 3.3 core context; draws into the bound framebuffer.
class SceneDrawer {
  public:
    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Compiles the shaders and makes the shape buffers; false and why on failure.
    bool Init(std::string& error);
    // The whole window of width x height pixels.
    void Draw(int width, int height);

    struct Stats {
        int drawCalls = 0;
        int objects = 0;  // renderers drawn
    };
    Stats LastFrame() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The window's picture (the default framebuffer's back buffer) of width x
// height pixels as RGB rows from the top; false and why on failure.
bool ReadFramebufferRgb(int width, int height, std::vector<unsigned char>& pixels,
                        std::string& error);
// Writes the window's picture of width x height pixels as a PNG; false and why
// on failure (the folder is not made).
bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error);
