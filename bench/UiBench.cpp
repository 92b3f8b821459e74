// The UI work of one frame on a screen as busy as the game screen: building the draw list,
// and the raycast a touch costs. 20 canvases (the screens and pop-ups), 3 of them enabled,
// each holding 8 panels of 8 elements (image + label + button), so 192 live elements.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"

namespace {

using namespace pl;

// Appending keeps GCC 12's -Wrestrict false positive on `"literal" + std::string` at -O3 away.
std::string Numbered(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

void BuildScreens(Scene& scene) {
    for (int c = 0; c < 20; ++c) {
        GameObject& canvasObject = scene.CreateObject(Numbered("Canvas", c));
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.sortingOrder = c;
        canvas.SetEnabled(c < 3);
        for (int p = 0; p < 8; ++p) {
            GameObject& panel = scene.CreateObject("Panel", &canvasObject.transform());
            auto& prt = panel.AddComponent<RectTransform>();
            prt.anchorMin = {0, p / 8.0f};
            prt.anchorMax = {1, (p + 1) / 8.0f};
            prt.sizeDelta = {0, 0};
            panel.AddComponent<CanvasGroup>().alpha = 0.9f;
            for (int e = 0; e < 8; ++e) {
                GameObject& element = scene.CreateObject("Element", &panel.transform());
                auto& rt = element.AddComponent<RectTransform>();
                rt.anchorMin = rt.anchorMax = {(e + 0.5f) / 8.0f, 0.5f};
                rt.sizeDelta = {120, 120};
                element.AddComponent<Image>().sprite = "button";
                element.AddComponent<Button>();
                GameObject& label = scene.CreateObject("Label", &element.transform());
                label.AddComponent<RectTransform>().anchorMax = {1, 1};
                label.GetComponent<RectTransform>()->anchorMin = {0, 0};
                label.AddComponent<UiText>().text = Numbered("x", e);
            }
        }
    }
}

void BM_UiBuildDrawList(benchmark::State& state) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    BuildScreens(scene);
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        scene.Ui().BuildDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_UiBuildDrawList)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_UiRaycast(benchmark::State& state) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    BuildScreens(scene);
    // Between two elements of the top canvas: the search visits every enabled element.
    const Vec2 gap{0, 5};
    for (auto _ : state) benchmark::DoNotOptimize(scene.Ui().Raycast(gap));
}
BENCHMARK(BM_UiRaycast)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
