/*
 * Pushes made-up SDL window events into the queue and checks what the window reports after its
 * next poll: the events themselves, focus, a size change and a close request. State changes only
 * show once pollEvents has run, so each push is followed by a poll. The window is shared between
 * tests, so those that depend on an exact event list or flag drain the queue first.
 */
#include <gtest/gtest.h>

#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

class WindowEventsTest : public GlTest {
  protected:
    GlWindow& window() { return *glHarness()->window; }
    void pushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window().sdlWindow());
        event.window.event = kind;
        SDL_PushEvent(&event);
    }
};

TEST_F(WindowEventsTest, AHeadlessWindowKeepsTheSizeItWasOpenedWith) {
    EXPECT_TRUE(window().headless());
    EXPECT_EQ(window().drawableWidth(), kScreenWidth);
    EXPECT_EQ(window().drawableHeight(), kScreenHeight);
}

TEST_F(WindowEventsTest, EventsArePassedOnAndFocusIsTracked) {
    window().pollEvents();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const std::vector<SDL_Event>& lost = window().pollEvents();
    // `lost` is a reference, so it is checked before the next poll can change what it refers to.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].window.event, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(window().hasFocus());

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window().pollEvents();
    EXPECT_TRUE(window().hasFocus());
    EXPECT_TRUE(window().pollEvents().empty());
}

TEST_F(WindowEventsTest, ASizeChangeIsReportedForTheFrameThatSawIt) {
    window().pollEvents();
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    window().pollEvents();
    EXPECT_TRUE(window().resized());
    EXPECT_EQ(window().drawableWidth(), kScreenWidth);  // an offscreen window keeps its size
    // A poll with nothing pushed stands for the next frame, where the size change must no longer
    // be reported.
    window().pollEvents();
    EXPECT_FALSE(window().resized());
}

TEST_F(WindowEventsTest, ACloseEventIsReportedAsACloseRequest) {
    // Checked beforehand because a request already pending on the shared window would make the
    // last check pass without the event.
    EXPECT_FALSE(window().closeRequested());
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window().pollEvents();
    EXPECT_TRUE(window().closeRequested());
}

}  // namespace
}  // namespace brindle::gl::testing
