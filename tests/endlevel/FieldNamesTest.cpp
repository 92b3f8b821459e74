// Scripts and the driver reach the end-of-level pop-ups' widgets by name ("Clear/ButtonNext"):
// every widget a pop-up holds as a field must be the object of that name below its root.
#include <string>
#include <type_traits>
#include <vector>

#include "endlevel/EndLevelFixture.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"

using namespace pl;
using namespace pl::test;

namespace {

class FieldNamesTest : public EndLevelFixture {};

// Reduces a field to the object it stands for, so that fields of different types can be compared
// as plain object pointers. An unset field gives null, which the test reports apart from a wrong
// object.
template <class T>
const GameObject* ObjectOf(const Ref<T>& field) {
    if (const T* c = field.Get()) {
        // The choice has to be made at compile time: with an ordinary if, both returns would be
        // compiled for every T, and a component pointer does not convert to the GameObject pointer
        // that this one returns.
        if constexpr (std::is_same_v<T, GameObject>) {
            return c;
        } else {
            return &c->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

// The pop-ups come from the fixture; the test only reads their fields and changes nothing in the
// scene.
TEST_F(FieldNamesTest, EveryFieldIsTheObjectOfItsNameBelowItsPopup) {
    struct Field {
        std::string path;
        const GameObject* object;
    };
    // The rows are written by hand and nothing lists a pop-up's fields for them, so a widget field
    // added to a pop-up is checked only once it has its own row here.
    const std::vector<Field> fields = {
        {"Clear/ButtonNext", ObjectOf(clear->ButtonNext)},
        {"Clear/ButtonHome", ObjectOf(clear->ButtonHome)},
        {"Clear/RewardReady", ObjectOf(clear->RewardReady)},
        {"Clear/ProgressImage", ObjectOf(clear->ProgressImage)},
        {"Clear/ProgressText", ObjectOf(clear->ProgressText)},
        {"Clear/HasPackToUnlockPart", ObjectOf(clear->HasPackToUnlockPart)},
        {"Clear/NoPackToUnlockPart", ObjectOf(clear->NoPackToUnlockPart)},
        {"Clear/NewPackPart", ObjectOf(clear->NewPackPart)},
        {"Fail/ButtonRestart", ObjectOf(fail->ButtonRestart)},
        {"Fail/ButtonHome", ObjectOf(fail->ButtonHome)},
        {"StarMultiple/ButtonMultiple", ObjectOf(multiple->ButtonMultiple)},
        {"StarMultiple/ButtonClaim", ObjectOf(multiple->ButtonClaim)},
        {"StarMultiple/TextMultiple", ObjectOf(multiple->TextMultiple)},
        {"StarMultiple/TextStarQuanlity", ObjectOf(multiple->TextStarQuanlity)},
        {"StarMultiple/Indicator", ObjectOf(multiple->Indicator)},
        {"StarMultiple/StarTargetl", ObjectOf(multiple->StarTargetl)},
        {"NewPackProgress/ProgressParent", ObjectOf(packProgress->ProgressParent)},
        {"NewPackProgress/ProgressCvg", ObjectOf(packProgress->ProgressCvg)},
        {"NewPackProgress/ProgressImage", ObjectOf(packProgress->ProgressImage)},
        {"NewPackProgress/ProgressText", ObjectOf(packProgress->ProgressText)},
        {"NewPack/CameraPreview", ObjectOf(newPack->CameraPreview)},
        {"NewPack/ButtonOK", ObjectOf(newPack->ButtonOK)},
    };
    for (const Field& f : fields) {
        // Checked before the lookup, because an unset field would equal the null of a path that
        // finds nothing and the comparison would pass. It also ends the test at the first unset
        // field.
        ASSERT_NE(f.object, nullptr) << f.path << " is not set";
        // Compares identity and not names, so a field set to another object with the same name
        // fails too.
        EXPECT_EQ(scene.FindPath(f.path), f.object) << f.path;
    }
}
