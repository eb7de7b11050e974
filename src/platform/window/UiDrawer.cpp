#include "platform/window/UiDrawer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointer.h"
#include "platform/window/AdDrawer.h"
#include "platform/window/DriverAllocations.h"
#include "platform/window/UiFonts.h"
#include "platform/window/UiPainter.h"

namespace {

bool Shown(const Component& c) {
    return c.enabled() && !c.IsDestroyed();
}

// A caption on a button that cannot be used is drawn faded with it.
float CaptionDim(const Text& text) {
    const GameObject* o = text.gameObject();
    for (int up = 0; o && up < 2; ++up, o = o->parent())
        if (const Button* b = o->GetComponent<Button>()) return b->interactable ? 1.0f : 0.6f;
    return 1.0f;
}

}  // namespace

struct UiDrawer::Impl {
    ImGuiContext* context = nullptr;
    bool backend = false;
    UiFonts fonts;

    struct Frame {
        UiPainter& paint;
        const Button* hovered;
        const Widget* held;
    };
    void Walk(const GameObject& o, Frame& frame);
    void Paint(Widget& w, Frame& frame);
};

void UiDrawer::Impl::Paint(Widget& w, Frame& frame) {
    if (auto* button = dynamic_cast<Button*>(&w)) {
        const bool hovered = frame.hovered == button;
        frame.paint.PaintButton(*button, hovered, hovered && frame.held == button);
    } else if (auto* image = dynamic_cast<Image*>(&w)) {
        frame.paint.PaintImage(*image);
    } else if (auto* text = dynamic_cast<Text*>(&w)) {
        frame.paint.PaintText(*text, CaptionDim(*text));
    } else if (auto* slider = dynamic_cast<Slider*>(&w)) {
        frame.paint.PaintSlider(*slider);
    } else if (auto* view = dynamic_cast<ScrollView*>(&w)) {
        frame.paint.PaintScrollView(*view);
    } else if (auto* bar = dynamic_cast<Scrollbar*>(&w)) {
        frame.paint.PaintScrollbar(*bar);
    }
}

// Parents before children, earlier siblings first: later ones land on top,
// as the pointer finds them (captions take no pointer, so lifting them over
// their button's other parts changes nothing for it).
void UiDrawer::Impl::Walk(const GameObject& o, Frame& frame) {
    if (!o.activeInHierarchy() || o.IsDestroyed()) return;
    const ScrollView* clip = nullptr;
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || !Shown(*w)) continue;
        Paint(*w, frame);
        if (auto* view = dynamic_cast<const ScrollView*>(w); view && !clip) clip = view;
    }
    // What lies under a scroll view shows only inside it.
    if (clip) {
        ImVec2 min, max;
        frame.paint.Corners(clip->rect, min, max);
        if (!std::isfinite(min.x + min.y + max.x + max.y)) return;  // shows nothing
        ImGui::GetBackgroundDrawList()->PushClipRect(min, max, true);
    }
    // A button's captions go over its other parts (frames, highlights, locks).
    const bool button = o.GetComponent<Button>() != nullptr;
    auto caption = [button](const GameObject& child) {
        return button && child.GetComponent<Text>() && child.childCount() == 0;
    };
    for (const auto& child : o.children())
        if (!caption(*child)) Walk(*child, frame);
    if (button)
        for (const auto& child : o.children())
            if (caption(*child)) Walk(*child, frame);
    if (clip) ImGui::GetBackgroundDrawList()->PopClipRect();
}

UiDrawer::UiDrawer() : impl_(std::make_unique<Impl>()) {}

UiDrawer::~UiDrawer() {
    if (!impl_->context) return;
    ImGui::SetCurrentContext(impl_->context);
    if (impl_->backend) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(impl_->context);
}

bool UiDrawer::Init(std::string& error, const std::string& fontFile) {
    if (impl_->context) return true;
    IMGUI_CHECKVERSION();
    impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window layout to keep between runs
    io.LogFilename = nullptr;
    impl_->fonts.Load(*io.Fonts, fontFile.empty() ? HUNT_FONT_FILE : fontFile);
    DriverAllocations notOurs;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "ui: the OpenGL backend of the interface did not start";
        return false;
    }
    impl_->backend = true;
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "ui: the interface's shaders or font texture could not be made";
        return false;
    }
    io.Fonts->ClearTexData();  // the texture is on the GPU now
    return true;
}

void UiDrawer::Draw(int width, int height, const Letterbox& box, AdScreen* ads) {
    if (!impl_->context || !impl_->backend || width <= 0 || height <= 0) return;
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.0f / 60.0f;  // nothing here animates by ImGui's clock
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();

    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    UiPainter paint(list, box, impl_->fonts);
    // Whole pixels, as the clip is a scissor: a row the layout covers only in
    // part belongs to the bar, or it would show neither.
    ImVec2 layoutMin = paint.Px(0, 0);
    ImVec2 layoutMax = paint.Px(Letterbox::kWidth, Letterbox::kHeight);
    layoutMin = ImVec2(std::ceil(layoutMin.x), std::ceil(layoutMin.y));
    layoutMax = ImVec2(std::floor(layoutMax.x), std::floor(layoutMax.y));
    Impl::Frame frame{paint, UiPointer::Hovered(), UiPointer::Held()};
    list.PushClipRect(layoutMin, layoutMax, true);
    for (GameObject* root : World::Get().Roots()) impl_->Walk(*root, frame);
    list.PopClipRect();

    // The bars beside the layout are black, whatever the 3D view drew there.
    const ImU32 black = IM_COL32(0, 0, 0, 255);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (layoutMin.y > 0) list.AddRectFilled(ImVec2(0, 0), ImVec2(w, layoutMin.y), black);
    if (layoutMax.y < h) list.AddRectFilled(ImVec2(0, layoutMax.y), ImVec2(w, h), black);
    if (layoutMin.x > 0) list.AddRectFilled(ImVec2(0, 0), ImVec2(layoutMin.x, h), black);
    if (layoutMax.x < w) list.AddRectFilled(ImVec2(layoutMax.x, 0), ImVec2(w, h), black);
    if (ads) AdDrawer(list, box, impl_->fonts).Draw(*ads, width, height);

    ImGui::Render();
    // The driver builds its shader variants on first use.
    DriverAllocations notOurs;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
