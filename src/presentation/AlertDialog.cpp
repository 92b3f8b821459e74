/*
 * Builds the alert's pop-up once, hidden, and afterwards only swaps its texts and switches its
 * root object on and off. Build fills the Refs that Show, Close and Showing go through, and each
 * is tested before use, so a destroyed part is skipped.
 */
#include "presentation/AlertDialog.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "presentation/UiFactory.h"

namespace pl {

AlertDialog& AlertDialog::Build(Scene& scene) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene, {.name = "NativeAlert",
                                            .title = "",
                                            .panelSize = {820, 560},
                                            .sortingOrder = kSortingOrder,
                                            .look = PopupLook::TitleBar,
                                            .closeButton = false});
    GameObject& card = f.panel->gameObject();
    UiText& message = UiFactory::Label(card, "Message", UiRect::Centre({0, 40}, {720, 240}),
                                       {.text = "", .fontSize = 46, .color = P::Ink(), .bold = false, .outline = false});
    Button& ok = UiFactory::MakeButton(card, "ButtonOk", UiRect::Centre({0, -170}, {380, 140}),
                                       {.sprite = "button_blue",
                                        .face = ButtonFace::Raised,
                                        .caption = "OK",
                                        .layout = ButtonLayout::Placed,
                                        .fontSize = 64});
    // The component lives on the root it hides, so the returned reference lasts no longer than
    // that object.
    AlertDialog& dialog = f.root->AddComponent<AlertDialog>();
    dialog.root_ = *f.root;
    dialog.title_ = f.title;
    dialog.message_ = message;
    dialog.button_ = ok;
    // MakeButton returns only the button, so its label is looked up here for Show to replace "OK".
    dialog.caption_ = ok.gameObject().GetComponentInChildren<UiText>();
    ok.onClick.Subscribe(dialog, [&dialog] { dialog.Close(); });
    // Show only activates the root and leaves alpha alone, so the card must be opaque beforehand.
    if (f.group) f.group->alpha = 1;
    f.root->SetActive(false);
    return dialog;
}

void AlertDialog::Show(const std::string& title, const std::string& message, const std::string& button) {
    // These copies let Title and Message return the last texts after Close, or when a label is
    // gone.
    titleText_ = title;
    messageText_ = message;
    if (UiText* t = title_.Get()) t->text = title;
    if (UiText* m = message_.Get()) m->text = message;
    if (UiText* c = caption_.Get()) c->text = button;
    if (GameObject* root = root_.Get()) root->SetActive(true);
}

void AlertDialog::Close() {
    if (GameObject* root = root_.Get()) root->SetActive(false);
}

bool AlertDialog::Showing() const {
    // A destroyed root counts as not showing.
    const GameObject* root = root_.Get();
    return root && root->ActiveSelf();
}

const std::string& AlertDialog::Title() const { return titleText_; }
const std::string& AlertDialog::Message() const { return messageText_; }

}  // namespace pl
