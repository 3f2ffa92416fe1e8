// StoryTelling: the AR scene's board of audio stories, on "MainControl" beside the language
// manager.
//
// A story is a content bundle fetched once from the content store (its address from GetTokenURL,
// "story/" + its name), kept as "<absolutePath>audiostory/<name>" and never fetched again. Its
// name is also the name of its button on the board; the decimal between its first and second "_"
// is the button's position from 1 ("story_3_bun" is the third). The download is kept only when
// the bundle service opens it as a bundle of that name holding an object of that name (written
// atomically); its object's Clips gives the clip, renamed to the story's name and appended to
// `listClip` (element 0 is the scene's background clip).
//
// A stored story's button is opaque, disabled, with its play control (child 0, whose child 0
// carries the icon image) shown. Playing a story puts it on `_audioSourceStoryTelling` in place of
// the background clip, with the pause icon on its button and on the now-playing line `txtLoader`
// (child 0: the pause/resume control, whose child 0 carries its icon), and counts `timeleft` down
// as "Time left : MM:SS"; at zero the background clip loops again. Icons are told apart by their
// sprites' names, "icon_play" and "icon_pause".
//
// The class-wide fields last for the whole run: the stored stories are opened once a run, the
// first time the board opens (`checkedid`). The language manager resets the player through them.
// A story name without a board position marks no button; it is still fetched and kept.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_clip.hpp"
#include "platform/audio_source.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/sprite.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "platform/web.hpp"

namespace brindle {

class StoryTelling : public Component {
  public:
    static constexpr const char* kPlayIcon = "icon_play";
    static constexpr const char* kPauseIcon = "icon_pause";
    // Downloads of this many bytes or fewer are a store's empty answers, never a story.
    static constexpr size_t kMinStoryBytes = 100;
    // The board button whose stored story the first opening does not mark.
    static constexpr int kUncheckedButton = 5;

    static inline float timeleft = 0;
    static inline int ReadPos = 0;
    static inline bool storyread = false;
    static inline int tanda = 0;
    static inline int checkedid = 0;

    std::string absolutePath;
    Ref<AudioSource> _audioSourceStoryTelling;
    float progress = 0;
    bool downloading = false;
    WebOperation www;
    Ref<ui::Text> txtLoader;
    std::shared_ptr<Sprite> ply;
    std::shared_ptr<Sprite> stp;
    std::vector<Ref<ui::Button>> BtnboardStory;
    std::chrono::seconds datee{0};
    std::vector<std::shared_ptr<AudioClip>> listClip;
    Ref<GameObject> loadingan;
    Ref<GameObject> tandaobject;
    Ref<GameObject> objload;
    std::string _nameFile;

    void actipeicon();
    void closemenu();
    void actipetanda();
    void openData(std::string link);
    void GetStoryFile(std::string namefile);
    void FinishFoundURl(std::string url);
    Routine LoadFileFromServer(std::string onlineUrl);
    Routine CheckLink();
    bool save(const std::vector<std::uint8_t>& data, const std::string& paths);
    void PlayAudio(int pos);
    void PlayAudioTransform();
    void OpenLink(std::string link);
    void loadprogress();

    // The board position from 1 of a story name, or 0 when it has none.
    static int boardPosition(const std::string& name);
    // "Time left : MM:SS" for `seconds` left (whole minutes and seconds, hours not shown).
    static std::string timeLeftText(float seconds);
    // "downloading ... N%" with the percentage truncated.
    static std::string progressText(float progress);
    std::string storyPath(const std::string& name) const { return absolutePath + "audiostory/" + name; }

    static void describe(ClassBuilder<StoryTelling>& c);

  protected:
    void awake() override;
    void update() override;

  private:
    ui::Image* buttonImage(int index) const;
    ui::Image* playIcon(int index) const;
    ui::Image* lineIcon() const;
    void showStored(int index);
    void playBackground();
    void hideLine();
    // Opens the stored story file `name` and appends its clip; false when it cannot.
    Routine openStored(std::string name, bool& opened);
};

}  // namespace brindle
