// MainControl: the hub of the AR scene "Brindle", on the scene object "MainControl".
//
// It holds the character list (index 0 to 25 ties together the model object3dList[i], its card
// MarkerList[i], the library slot galeryParentList child i, the information object info3D[i],
// the name occupationList[i], the description DescList[i] and the narration ADesc->AC[i]) and
// switches between two displays:
//   AR display       myCamera[1] on; each model under the upright holder (child 0) of its card,
//                    shown by the card's ImageTracker while the card is tracked
//   library display  myCamera[0] on; every model in its library slot, the chosen character's
//                    information object, name and description shown, its name spoken and (in
//                    "english", "english_uk", "turki" and "japanese") its description narrated
// rotate90degree() moves the models between the upright and the turned holders (child 1).
//
// At creation it computes where the information files are (content_location.hpp) and hides
// "ARVR" on iPads. Indices outside the scene's arrays are logged and skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_listener.hpp"
#include "platform/audio_source.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class AudioDesc;

class MainControl : public Component {
  public:
    static constexpr int kCharacterCount = 26;

    Ref<AudioListener> audioListener;
    Ref<AudioSource> bgmAudioSource;
    Ref<AudioDesc> ADesc;
    std::vector<Ref<GameObject>> myCamera;
    std::vector<Ref<GameObject>> info3D;
    Ref<GameObject> arpanel;
    Ref<GameObject> AudioBtnDescription;
    std::vector<Ref<Transform>> object3dList;
    std::vector<Ref<Transform>> MarkerList;
    Ref<Transform> galeryParentList;
    std::vector<std::string> occupationList;
    std::vector<std::string> DescList;
    std::string language;
    std::string thumbTexPath;
    std::string DefaultPathData;
    bool loading = false;
    bool rotated = false;
    Ref<AudioSource> clicks;

    void ActiveInteractiveMenu(int posData);
    void ActiveARMenu();
    void ActiveARMenu2();
    void ActiveGalleryMenu();
    void Active3DInfo(int pos3D);
    void rotate90degree();
    Routine openDataText(int posData);
    void addVoiceDesc(int positionObj);
    Routine AddVoice(int positionObj);

    // The spoken-name source on a model, or null.
    AudioSource* spokenName(int index) const;
    void playClick() const;

    static bool isRightToLeft(std::string_view language);
    static bool isNarrated(std::string_view language);

    static void describe(ClassBuilder<MainControl>& c);

  protected:
    void awake() override;
    void start() override;

  private:
    void showCamera(int index, bool active) const;
};

}  // namespace brindle
