/*
 * Keeps a depth texture and the framebuffer that draws into it. Bind reuses the pair while the
 * size stays the same and otherwise releases and rebuilds it, so read depthTexture() after Bind.
 * Bind leaves the framebuffer bound but does not touch the viewport.
 */
#include "platform/window/GlShadowMap.h"

#include <GL/gl.h>
#include <GL/glext.h>

GlShadowMap::~GlShadowMap() {
    Release();
}

void GlShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    size_ = 0;
    complete_ = false;
}

bool GlShadowMap::Bind(int size) {
    // The stored result is returned here, so a refused size is not tried again until another size
    // is asked for.
    if (framebuffer_ && size == size_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return complete_;
    }
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps, and this texture has just level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map is lit: the border is the farthest depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off before the
    // completeness check.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    size_ = size;
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return complete_;
}
