// The board card: a caption, then one strip per row (rank, name, level, and a "YOU" tag on
// the local player's), and the way back in the corner.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/StateLeaderboard.h"
#include "presentation/UiFactory.h"

namespace pl {

StateLeaderboard& StateLeaderboard::BuildLayout(Scene& scene, int sortingOrder) {
    using F = UiFactory;
    using P = UiFactory::Palette;
    PopupFrame f = F::Popup(scene, {.name = "Leaderboard",
                                    .title = "RANKING",
                                    .panelSize = {900, 1180},
                                    .sortingOrder = sortingOrder,
                                    .ribbon = "button_blue"});
    GameObject& card = f.panel->gameObject();
    // The card is resized to its rows: its ribbon and close button hang from its top edge.
    if (auto* ribbon = f.ribbon->gameObject().GetComponent<RectTransform>()) {
        ribbon->anchorMin = ribbon->anchorMax = {0.5f, 1};
        ribbon->anchoredPosition = {0, -10};
    }
    if (f.close) {
        if (auto* close = f.close->gameObject().GetComponent<RectTransform>()) {
            close->anchorMin = close->anchorMax = {1, 1};
            close->anchoredPosition = {-30, -30};
        }
    }
    // Everything hangs from the card's top edge or sits on its bottom one, so the card can
    // shrink to the rows it shows.
    F::Label(card, "Caption", UiRect::At({0.5f, 1}, {0, -150}, {780, 70}),
             {.text = "Best level reached", .fontSize = 46, .color = P::Ink(), .outline = false});
    F::Label(card, "Footer", UiRect::At({0.5f, 0}, {0, 70}, {780, 60}),
             {.text = "Players on this device", .fontSize = 34, .color = P::Ink().WithAlpha(0.6f), .bold = false,
              .outline = false});

    StateLeaderboard& board = f.root->AddComponent<StateLeaderboard>();
    board.Attach(f);
    board.Card = f.panel;
    for (int i = 0; i < kRows; ++i) {
        const std::string name = "Row" + std::to_string(i);
        Image& back = F::Picture(card, name, UiRect::At({0.5f, 1}, {0, -kRowsTop - kRowStep * float(i)}, {780, 92}),
                                 {.sprite = "panel_light", .color = Color{1, 1, 1, 0.55f}, .sliced = true});
        GameObject& row = back.gameObject();
        Row r;
        r.root = row;
        r.back = back;
        r.rank = F::Label(row, "Rank", UiRect::Centre({-330, 0}, {90, 80}),
                          {.text = "1", .fontSize = 48, .color = P::Ink(), .outline = false});
        r.name = F::Label(row, "Name", UiRect::Centre({-70, 0}, {420, 80}),
                          {.text = "", .fontSize = 44, .color = P::Ink(), .outline = false,
                           .alignment = UiText::Alignment::MiddleLeft});
        r.score = F::Label(row, "Score", UiRect::Centre({255, 0}, {220, 80}),
                           {.text = "", .fontSize = 40, .color = P::Navy(), .outline = false,
                            .alignment = UiText::Alignment::MiddleRight});
        r.you = F::Label(row, "You", UiRect::Centre({95, 0}, {110, 60}),
                         {.text = "YOU", .fontSize = 34, .color = P::Ember(), .outline = false});
        r.you->gameObject().SetActive(false);
        board.Rows.push_back(r);
    }
    board.EmptyText = F::Label(card, "EmptyText", UiRect::At({0.5f, 1}, {0, -kRowsTop - 50}, {760, 200}),
                               {.text = "Win a level to set\nthe first score", .fontSize = 52, .color = P::Ink(),
                                .outline = false});
    if (f.close) f.close->onClick.Subscribe(board, [&board] { board.OnCloseClicked(); });
    return board;
}

}  // namespace pl
