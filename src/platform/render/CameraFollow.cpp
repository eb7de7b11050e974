/*
 * Copies the lens values of the source camera onto the camera beside this component, leaving its
 * depth and filter alone.
 */
#include "platform/render/CameraFollow.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void CameraFollow::Apply() {
    Camera* from = source.Get();
    Camera* to = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
    if (!from || !to || from == to) return;
    to->fieldOfView = from->fieldOfView;
    to->nearClipPlane = from->nearClipPlane;
    to->farClipPlane = from->farClipPlane;
}
