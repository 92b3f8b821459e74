// The chest card: the chest in its glow, the reward row (coins, Hint, Freeze) that grows in
// when the chest opens, and the Claim button below it. No close button: Claim is the way
// out.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "screens/StateOpenChest.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

// One reward: its icon with the amount beside it. The amount's label is a child of the
// item, so hiding the item hides both.
UiText& RewardItem(GameObject& row, const std::string& name, const std::string& icon, const std::string& label) {
    using F = UiFactory;
    GameObject& item = F::Node(row, name, UiRect::Centre({0, 0}, {240, 100}));
    F::Picture(item, "Icon", UiRect::Centre({-55, 0}, {96, 96}), {.sprite = icon});
    return F::Label(item, label, UiRect::Centre({55, 0}, {130, 90}),
                    {.text = "+1", .fontSize = 60, .alignment = UiText::Alignment::MiddleLeft});
}

}  // namespace

StateOpenChest& StateOpenChest::BuildLayout(Scene& scene, int sortingOrder) {
    using F = UiFactory;
    using P = UiFactory::Palette;
    PopupFrame f = F::Popup(scene, {.name = "OpenChest",
                                    .title = "LEVEL CHEST",
                                    .panelSize = {880, 960},
                                    .sortingOrder = sortingOrder,
                                    .ribbon = "button_orange",
                                    .closeButton = false});
    GameObject& card = f.panel->gameObject();
    F::Picture(card, "Rays", UiRect::Centre({0, 150}, {640, 640}), {.sprite = "rays", .color = P::Gold().WithAlpha(0.6f)});
    Image& chest = F::Picture(card, "ImageChest", UiRect::Centre({0, 150}, {360, 360}), {.sprite = "icon_chest_level_closed"});
    // The squash presses the chest onto its bottom edge, not its middle.
    chest.gameObject().GetComponent<RectTransform>()->pivot = {0.5f, 0};
    chest.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -30};

    // The reward row: a dark strip, sized per reward case when the chest opens.
    GameObject& row = F::Picture(card, "CanvasGroupReward", UiRect::Centre({0, -160}, {790, 100}),
                                 {.sprite = "panel_dark", .sliced = true})
                          .gameObject();
    CanvasGroup& rowGroup = row.AddComponent<CanvasGroup>();
    UiText& coins = RewardItem(row, "CoinItem", "icon_coin", "TextCoinQuanlity");
    UiText& hint = RewardItem(row, "HintItem", "icon_hint", "TextHintQuanlity");
    UiText& freeze = RewardItem(row, "FreezeItem", "icon_freeze", "TextFreezeQuanlity");

    GameObject& claimGroup = F::Node(card, "ButtonClaimCvg", UiRect::Centre({0, -330}, {460, 160}));
    CanvasGroup& claimCvg = claimGroup.AddComponent<CanvasGroup>();
    Button& claim = F::MakeButton(claimGroup, "ButtonClaim", UiRect::Fill(),
                                  {.face = ButtonFace::Raised, .caption = "CLAIM", .layout = ButtonLayout::Placed, .fontSize = 72});

    StateOpenChest& popup = f.root->AddComponent<StateOpenChest>();
    popup.Attach(f);
    popup.ImageChest = chest;
    popup.Title = f.title;
    popup.CanvasGroupReward = rowGroup;
    popup.TextCoinQuanlity = coins;
    popup.TextHintQuanlity = hint;
    popup.TextFreezeQuanlity = freeze;
    popup.ButtonClaimCvg = claimCvg;
    popup.ButtonClaim = claim;
    claim.onClick.Subscribe(popup, [&popup] { popup.OnClaimClick(); });
    return popup;
}

}  // namespace pl
