/*
 * Presents a frame by building its UI draw list for later reading, then counting it.
 */
#include "app/HeadlessWindow.h"

#include "platform/Scene.h"
#include "platform/UiSystem.h"

namespace pl {

void HeadlessWindow::Present(Scene& scene) {
    scene.Ui().BuildDrawList(drawList_);
    ++presented_;
}

}  // namespace pl
