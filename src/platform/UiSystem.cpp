/*
 * Walks the shown tree under each root canvas: front to back in HitIn to find what a touch lands
 * on, back to front in Walk to build the draw list and the list of visible elements. Raycast,
 * BuildDrawList and CollectVisible each sweep the parts cache, refill the shared order_ list and
 * only then descend. RoutePointer turns the frame's input into BeginTouch and EndTouch, which look
 * up the handler object with Raycast and keep it in pressed_ from one to the other. IsVisible goes
 * the other way, climbing from a single object to its root.
 */
#include "platform/UiSystem.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/PointerHandler.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "platform/UiFrame.h"
#include "platform/UiPartsCache.h"
#include "platform/UiText.h"

namespace pl {

namespace {

using Parts = UiPartsCache::Parts;

// What the groups above an object add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Takes and returns the state by value, so a group affects its own subtree and not its siblings.
// Alphas multiply (0.5 inside 0.5 gives 0.25), while one false flag anywhere above switches that
// flag off for everything below. A disabled group changes nothing.
GroupState Apply(GroupState s, const Parts& parts) {
    if (const CanvasGroup* g = parts.group; g && g->Enabled()) {
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

// The parts of a child that is shown (active, and not a disabled nested canvas), or null.
const Parts* ShownParts(UiPartsCache& cache, const GameObject& child) {
    // Tests only the child's own active flag: the walks come down from an active root and stop at
    // the first hidden object, so everything above is already known to be shown.
    if (!child.ActiveSelf() || child.IsDestroyed()) return nullptr;
    const Parts& parts = cache.Get(child);
    if (parts.canvas && !parts.canvas->Enabled()) return nullptr;
    return &parts;
}

// Visits `o` and its shown subtree depth first (parents before children, siblings in
// order): that is back-to-front drawing order.
template <class Visit>
void Walk(UiPartsCache& cache, GameObject& o, const Parts& parts, const UiFrame& frame, GroupState groups,
          Visit& visit) {
    // The object's own group applies to the object itself, so this has to come before the visit.
    groups = Apply(groups, parts);
    visit(o, parts, frame, groups);
    for (Transform* t : o.transform().Children()) {
        GameObject& child = t->gameObject();
        if (const Parts* childParts = ShownParts(cache, child)) {
            Walk(cache, child, *childParts, frame.Child(child, childParts->rect), groups, visit);
        }
    }
}

// Does not check that the root is shown; SortedRootCanvases has already dropped inactive and
// disabled canvases.
template <class Visit>
void WalkCanvas(UiPartsCache& cache, Canvas& canvas, Visit& visit) {
    GameObject& root = canvas.gameObject();
    Walk(cache, root, cache.Get(root), UiFrame::ForRootCanvas(canvas), GroupState{}, visit);
}

// Top-most target in `o`'s subtree: the reverse of drawing order, so the first found wins.
GameObject* HitIn(UiPartsCache& cache, GameObject& o, const Parts& parts, const UiFrame& frame, Vec2 p) {
    // Gives up the whole subtree, so a group further down cannot turn touches back on. This
    // matches the way Apply combines blocksRaycasts.
    if (const CanvasGroup* g = parts.group; g && g->Enabled() && !g->blocksRaycasts) return nullptr;
    const auto& children = o.transform().Children();
    // Last child first, and the object's own graphics after all children, because a parent is
    // drawn beneath them. A child is tried even when the point lies outside the parent's rect.
    for (size_t i = children.size(); i-- > 0;) {
        GameObject& child = children[i]->gameObject();
        const Parts* childParts = ShownParts(cache, child);
        if (childParts == nullptr) continue;
        if (GameObject* hit = HitIn(cache, child, *childParts, frame.Child(child, childParts->rect), p)) return hit;
    }
    for (const UiPartsCache::GraphicPart& g : parts.graphics) {
        // Neither colour nor alpha is looked at, so a fully transparent graphic can still take the
        // touch.
        if (g.graphic->Enabled() && g.graphic->raycastTarget && frame.ContainsScreenPoint(p)) return &o;
    }
    return nullptr;
}

// Casts across from Component to the handler interface; null means the component is not a handler
// or is currently switched off.
PointerHandler* HandlerOf(Component& c) {
    if (!c.IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(&c);
}

// Climbs from the hit object itself towards the root, so a press on a button's caption reaches the
// button. Objects whose handlers are all disabled are passed over in favour of one higher up. A
// null hit gives null.
GameObject* NearestHandlerObject(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (HandlerOf(*c)) return &t->gameObject();
        }
    }
    return nullptr;
}

// Calls fn on every enabled handler of the target, in component order, and stops as soon as one of
// them has destroyed the target.
template <class Fn>
void SendTo(GameObject& target, Fn fn) {
    // Handlers may destroy or deactivate anything, so the list is taken first and each one
    // is checked again just before its call. Component memory outlives the frame it dies in.
    std::vector<Component*> list;
    for (const auto& c : target.Components()) list.push_back(c.get());
    const Ref<GameObject> alive(target);
    for (Component* c : list) {
        if (!alive) return;
        if (PointerHandler* h = HandlerOf(*c)) fn(*h);
    }
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}

UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(canvas);
    // Adding a canvas that is already listed changes nothing, so it is not drawn or hit twice.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(canvas);
    // Also clears out references to canvases that have died in the meantime.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == ref || !c; });
}

void UiSystem::SortedRootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Position in the scene tree, root first, for ties between equal sorting orders.
    std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        std::vector<int> key;
        // Collected from the canvas upwards and then reversed, so keys compare from the root down.
        // With equal sorting orders, {1, 5} comes before {2, 0}, and {2} before {2, 0}.
        for (const Transform* t = &c->transform(); t; t = t->Parent()) key.push_back(t->SiblingIndex());
        std::reverse(key.begin(), key.end());
        keyed.emplace_back(c, std::move(key));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    for (auto& [c, key] : keyed) out.push_back(c);
}

GameObject* UiSystem::Raycast(Vec2 screen) {
    // Must come before any parts are fetched: Sweep erases entries, and the walk below holds
    // references to them.
    parts_.Sweep(scene_);
    SortedRootCanvases(order_);
    // order_ is back to front, so it is read from the end to try the top-most canvas first.
    for (size_t i = order_.size(); i-- > 0;) {
        GameObject& root = order_[i]->gameObject();
        if (GameObject* hit = HitIn(parts_, root, parts_.Get(root), UiFrame::ForRootCanvas(*order_[i]), screen)) {
            return hit;
        }
    }
    return nullptr;
}

void UiSystem::RoutePointer() {
    Input& input = scene_.GetInput();
    // Both can happen in one frame (a tap fed between two frames): down first.
    if (input.PointerDown()) BeginTouch(input.PointerPosition());
    if (input.PointerUp()) EndTouch(input.PointerPosition());
    // The lifting frame still counts as over the UI, even though the pointer may no longer be
    // held. The flag is therefore cleared below only in a frame with neither a hold nor a lift.
    input.SetPointerOverUi(touchOnUi_ && (input.PointerHeld() || input.PointerUp()));
    if (!input.PointerHeld() && !input.PointerUp()) touchOnUi_ = false;
}

void UiSystem::BeginTouch(Vec2 position) {
    GameObject* hit = Raycast(position);
    // Set by any hit, with or without a handler, so a plain raycast target also keeps the touch
    // from the game.
    touchOnUi_ = hit != nullptr;
    pressPosition_ = position;
    GameObject* target = NearestHandlerObject(hit);
    // Stored before the handlers run, so PressedObject already answers inside OnPointerDown. A
    // press that finds no handler clears it.
    pressed_ = target;
    if (target == nullptr) return;
    // A non-null target implies a non-null hit, since NearestHandlerObject(nullptr) is null.
    const PointerEventData event{position, position, hit->Id(), target->Id()};
    SendTo(*target, [&](PointerHandler& h) { h.OnPointerDown(event); });
}

void UiSystem::EndTouch(Vec2 position) {
    GameObject* target = pressed_.Get();
    // Released before any handler is called, so PressedObject is null during the up and click
    // handlers. If the pressed object died during the hold, neither is sent.
    pressed_.Reset();
    if (target == nullptr) return;
    // Whether this is a click is decided by what was under the finger as it lifted, before
    // up handlers get to move things (a press effect lifting the graphic back, say).
    GameObject* hit = Raycast(position);
    // Compares handler objects, not the graphics hit: pressing a button's caption and lifting over
    // its background is still a click.
    const bool click = hit != nullptr && NearestHandlerObject(hit) == target;
    const PointerEventData event{position, pressPosition_, hit ? hit->Id() : ObjectId{}, target->Id()};
    const Ref<GameObject> targetRef(target);
    SendTo(*target, [&](PointerHandler& h) { h.OnPointerUp(event); });
    // An up handler may have destroyed the target, so the reference is checked again before the
    // click goes out.
    if (click && targetRef) SendTo(*target, [&](PointerHandler& h) { h.OnPointerClick(event); });
}

// Overwrites the slots of the previous call from the front and cuts off the rest at the end. A
// reused slot may keep old values in fields of the other kind, so kind decides which of them mean
// anything.
void UiSystem::BuildDrawList(std::vector<UiDrawItem>& out) {
    size_t count = 0;
    auto next = [&]() -> UiDrawItem& {
        // Reuse the slots (and their string buffers) of earlier frames.
        if (count == out.size()) out.emplace_back();
        return out[count++];
    };
    auto visit = [&](GameObject& o, const Parts& parts, const UiFrame& frame, const GroupState& groups) {
        // Done before the early return below, so a button on an object with no graphic or an empty
        // rect still updates its tint.
        for (Button* b : parts.buttons) {
            if (b->Enabled()) b->ApplyTintWithGroups(groups.interactable);
        }
        // Skips only this object's own graphics; Walk still goes on to its children.
        if (parts.graphics.empty() || frame.RectSize().x <= 0 || frame.RectSize().y <= 0) return;
        for (const UiPartsCache::GraphicPart& part : parts.graphics) {
            const Graphic* g = part.graphic;
            const Image* image = part.image;
            const UiText* text = part.text;
            if (!g->Enabled() || !g->Draws() || (image == nullptr && text == nullptr)) continue;
            if (text && text->text.empty()) continue;
            Color color = Multiply(g->color, g->Tint());
            // A graphic alpha of 0.8 under groups adding up to 0.5 is drawn at 0.4. At 0 or below
            // no item is made.
            color.a *= groups.alpha;
            if (color.a <= 0) continue;
            UiDrawItem& item = next();
            item.source = o.Id();
            item.rect = frame.ScreenRectUnrotated();
            item.rotationDegrees = frame.RotationDegrees();
            item.color = color;
            if (image) {
                item.kind = UiDrawItem::Kind::Image;
                item.sprite = image->sprite;
                item.imageType = image->type;
                item.fillMethod = image->fillMethod;
                // A value of 1.2 goes out as 1; the image's own field is left as it is.
                item.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
                item.fillOrigin = image->fillOrigin;
                item.fillClockwise = image->fillClockwise;
                item.preserveAspect = image->preserveAspect;
                item.text.clear();
            } else {
                item.kind = UiDrawItem::Kind::Text;
                item.sprite.clear();
                item.text = text->text;
                // A size of 40 at 1.5 pixels per unit becomes 60 pixels.
                item.fontSizePixels = text->fontSize * frame.PixelsPerLocalUnitY();
                item.alignment = text->alignment;
                item.bold = text->bold;
                item.outline = text->outline;
                // Outline and shadow have their own alpha, so the group fade has to be applied to
                // them separately.
                item.outlineColor = text->outlineColor.WithAlpha(text->outlineColor.a * groups.alpha);
                item.shadow = text->shadow;
                item.shadowColor = text->shadowColor.WithAlpha(text->shadowColor.a * groups.alpha);
                item.font = text->font;
            }
        }
    };
    parts_.Sweep(scene_);
    SortedRootCanvases(order_);
    for (Canvas* canvas : order_) WalkCanvas(parts_, *canvas, visit);
    // If the last frame filled 12 slots and this one 9, the 3 stale items are dropped here.
    out.resize(count);
}

// Looks at activity, canvases and screen bounds only; a fully faded element still counts as
// visible. An object with no canvas at or above it does not.
bool UiSystem::IsVisible(const GameObject& object) const {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return false;
    bool underCanvas = false;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            if (!c->Enabled()) return false;
            underCanvas = true;
        }
    }
    if (!underCanvas) return false;
    const Vec2 screen = scene_.ScreenSize();
    const Rect bounds = UiFrame::Of(object).ScreenBounds();
    return !bounds.Empty() && bounds.Overlaps(Rect{0, 0, screen.x, screen.y});
}

void UiSystem::CollectVisible(std::vector<VisibleElement>& out) {
    out.clear();
    const Vec2 size = scene_.ScreenSize();
    const Rect screen{0, 0, size.x, size.y};
    auto visit = [&](GameObject& o, const Parts& parts, const UiFrame& frame, const GroupState& groups) {
        bool hasElement = false, drawn = false, touchable = false;
        for (const Button* b : parts.buttons) hasElement = hasElement || b->Enabled();
        for (const UiPartsCache::GraphicPart& part : parts.graphics) {
            const Graphic* g = part.graphic;
            if (!g->Enabled()) continue;
            hasElement = true;
            if (g->Draws() && g->color.a * groups.alpha > 0) drawn = true;
            // Independent of drawn, so an invisible touch blocker is listed too.
            if (g->raycastTarget && groups.blocksRaycasts) touchable = true;
        }
        if (!hasElement || !(drawn || touchable)) return;
        const Rect bounds = frame.ScreenBounds();
        if (bounds.Empty() || !bounds.Overlaps(screen)) return;
        // The alpha reported is that of the groups alone, without the graphic's own.
        out.push_back({&o, bounds, groups.alpha, groups.interactable, touchable});
    };
    parts_.Sweep(scene_);
    SortedRootCanvases(order_);
    for (Canvas* canvas : order_) WalkCanvas(parts_, *canvas, visit);
}

}  // namespace pl
