#include "platform/window/message_box.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/dialog/dialog_window.h"
#include "tests/platform/window/box_answerer.h"

namespace {

using box_answerer::Key;
using box_answerer::Way;

constexpr const char* kCaption = "Message box test";
const char* const kButtons[] = {"Yes", "No"};

// A box with Yes (Return) and No (Escape), as the question is asked. Offscreen the dialog window of
// our own stands in; under the window check's X display the system's box shows where it can.
class MessageBox : public testing::Test {
protected:
    void SetUp() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        dialog_window_allow_offscreen(true);
        if (!message_box_available()) GTEST_SKIP() << "no dialog window";
    }
    void TearDown() override {
        dialog_window_allow_offscreen(false);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // The box shown after `boxAfter` while the answer starts after `answerAfter` on a thread.
    static int ask(Key key, Way way, std::chrono::milliseconds boxAfter,
                   std::chrono::milliseconds answerAfter, box_answerer::Answer* answer,
                   std::chrono::seconds limit = box_answerer::kBoxWait) {
        std::atomic<bool> chosen{false};
        std::thread answering([&] {
            std::this_thread::sleep_for(answerAfter);
            *answer = box_answerer::answer_until_taken(kCaption, key, chosen, way, limit);
        });
        std::this_thread::sleep_for(boxAfter);
        const int pressed = message_box_choose(kCaption, "Go on?", kButtons, 2, 0, 1);
        chosen = true;
        answering.join();
        return pressed;
    }
};

TEST_F(MessageBox, ReturnAndEscapeAnswerItAsTheyComeAndAsAUserTypesThem) {
    const struct {
        Key key;
        Way way;
        int pressed;
    } cases[] = {{Key::Return, Way::Sent, 0},
                 {Key::Escape, Way::Sent, 1},
                 {Key::Return, Way::Typed, 0},
                 {Key::Escape, Way::Typed, 1}};
    for (const auto& c : cases) {
        // Keys typed on a keyboard need a display.
        if (c.way == Way::Typed && !box_answerer::on_x11()) continue;
        SCOPED_TRACE(std::string(c.key == Key::Return ? "Return" : "Escape") +
                     (c.way == Way::Typed ? " typed" : ""));
        box_answerer::Answer answer;
        EXPECT_EQ(ask(c.key, c.way, std::chrono::milliseconds(0), std::chrono::milliseconds(0), &answer),
                  c.pressed);
        EXPECT_TRUE(answer.answered) << answer.failure;
    }
}

// A box that is slow to appear, or an answer that starts long after the box did, still meets.
TEST_F(MessageBox, IsAnsweredWhenItAppearsLateOrTheAnswerStartsLate) {
    using std::chrono::milliseconds;
    for (const auto& [boxAfter, answerAfter] :
         {std::pair{milliseconds(3000), milliseconds(0)}, std::pair{milliseconds(0), milliseconds(3000)}}) {
        SCOPED_TRACE(std::to_string(boxAfter.count()) + " " + std::to_string(answerAfter.count()));
        box_answerer::Answer answer;
        EXPECT_EQ(ask(Key::Return, Way::Sent, boxAfter, answerAfter, &answer), 0);
        EXPECT_TRUE(answer.answered) << answer.failure;
    }
}

// The "Code Error" box is shown as the boxes are: Return answers Abort, Escape Ignore where ignoring
// is allowed; without Ignore, Return still aborts and nobody answering (closed at the bound, as a
// stop closes it) aborts too.
TEST_F(MessageBox, TheCodeErrorBoxAnswersAbortOnReturnAndIgnoreOnEscape) {
    const struct {
        bool allow_ignore;
        Key key;
        int result;
    } cases[] = {
        {true, Key::Return, 1}, {true, Key::Escape, 0}, {false, Key::Return, 1}, {false, Key::Nothing, 1}};
    for (const auto& c : cases) {
        if (c.key == Key::Nothing && !box_answerer::on_x11()) continue;
        SCOPED_TRACE(std::to_string(c.allow_ignore) + " " + std::to_string(int(c.key)));
        std::atomic<bool> chosen{false};
        box_answerer::Answer answer;
        std::thread answering([&] {
            answer = box_answerer::answer_until_taken("Code Error", c.key, chosen, Way::Sent,
                                                      std::chrono::seconds(c.key == Key::Nothing ? 3 : 60));
        });
        EXPECT_EQ(ErrorDialog_Show("error text", c.allow_ignore), c.result);
        chosen = true;
        answering.join();
        EXPECT_EQ(answer.answered, c.key != Key::Nothing) << answer.failure;
    }
}

// Nobody answers: at the bound the box is closed (no button) and the failure names it.
TEST_F(MessageBox, NobodyAnsweringClosesItAtTheBoundAndNamesIt) {
    if (!box_answerer::on_x11()) GTEST_SKIP() << "needs the window check's X display";
    box_answerer::Answer answer;
    EXPECT_EQ(ask(Key::Nothing, Way::Sent, std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                  &answer, std::chrono::seconds(3)),
              -1);
    EXPECT_FALSE(answer.answered);
    EXPECT_NE(answer.failure.find(std::string("\"") + kCaption + "\""), std::string::npos) << answer.failure;
    EXPECT_NE(answer.failure.find("nobody answered"), std::string::npos) << answer.failure;
}

}  // namespace
