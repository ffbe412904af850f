// The text and key-input parts of a layout on the framework: a text area
// wrapping its text in its rectangle (a double-byte character at the cut
// goes whole to the next line), the chat line, and the key-input and
// password areas with their EDIT windows: typing and IME input, masking,
// Return, Tab and modifier actions, the control colours, showing and hiding
// with the scene, and the device reset; drawn and read back.
#include "tests/support/MessagePump.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TextLayout.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/gui/AbstractQZComponentLayer.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/layout/CKeyInputArea.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CTextAreaLabel.h"
#include "commonlib/gui/IActionListener.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <vector>

using namespace QZCommonLib;

namespace {

// A 16-pixel text area 100 x 48 at (100, 100); a chat line at (100, 200);
// two key-input areas and a password area of 14-pixel fonts at x 100.
const char* const kTexts = R"(
atlas texts.bmp 256 64
paint 0 40 200 20 FF404040
animation t@1 0 1
element 0 0 100 48 16 ＭＳゴシック 0 0 0 0
place 1 100 100
animation ch01@05 0 1
element 0 0 200 16
place 1 100 200
animation ki@1 0 1
element 0 40 200 20 14 ＭＳゴシック 0 0 0 0
place 1 100 300
animation psinput@2 0 1
element 0 40 200 20 x ＭＳゴシック 0 0 0 0
place 1 100 330
animation ki@3 0 1
element 0 40 200 20 14 ＭＳゴシック 0 0 0 0
place 1 100 360
)";

CMapRender* theRender = nullptr;

// The framework whose window hands control-colour requests to the layout,
// as the window scenes do.
class LayoutFramework : public AbstractDX9Wrapper {
public:
    LayoutFramework() : AbstractDX9Wrapper("LayoutText", 107, 109, 0, 32771, 105) {}
    void onCtlColor(HWND, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (theRender != nullptr)
            theRender->onCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), result);
    }
};

struct Actions : IActionListener {
    void actionPerformed(const QZActionEvent& event) override {
        sources.push_back(event.source);
        modifiers.push_back(event.modifiers);
        EXPECT_EQ(event.mouseEvent, nullptr);
    }
    std::vector<QZComponent*> sources;
    std::vector<std::int32_t> modifiers;
};

class LayoutTexts : public OffscreenFramework {
protected:
    std::unique_ptr<AbstractDX9Wrapper> makeFramework() override { return std::make_unique<LayoutFramework>(); }
    void SetUp() override {
        OffscreenFramework::SetUp();
        packTextLayout(dir, "texts.map", kTexts);
        buffer = readTextLayout("texts.map", device);
        ASSERT_NE(buffer, nullptr);
        render = std::make_unique<CMapRender>(buffer.get(), &actions, nullptr, 1024, 768);
        theRender = render.get();
        text = dynamic_cast<CTextAreaLabel*>(render->findPartByName("t@1"));
        chat = dynamic_cast<CChatOneLineLabel*>(render->findPartByName("ch01@05"));
        input = dynamic_cast<CKeyInputArea*>(render->findPartByName("ki@1"));
        password = dynamic_cast<CPassWordInputArea*>(render->findPartByName("psinput@2"));
        last = dynamic_cast<CKeyInputArea*>(render->findPartByName("ki@3"));
        ASSERT_TRUE(text && chat && input && password && last);
        ASSERT_TRUE(text->hasFont());
        for (CKeyInputArea* area : {input, static_cast<CKeyInputArea*>(password), last})
            area->addActionListener(&actions);
    }
    void TearDown() override {
        theRender = nullptr;
        buffer.reset();
        render.reset();
        OffscreenFramework::TearDown();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }
    void press(SDL_Scancode code) {
        sendKey(code, true);
        sendKey(code, false);
    }
    std::string textOf(const CKeyInputArea* area) {
        char bytes[512];
        const LRESULT n =
            SendMessageA(area->getWindowHandle(), WM_GETTEXT, sizeof(bytes), reinterpret_cast<LPARAM>(bytes));
        return std::string(bytes, static_cast<size_t>(n));
    }
    // The layout drawn, then the edit windows over it, read back.
    std::vector<D3DCOLOR> frame() {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->BeginScene();
        render->draw();
        platform::d3dx::ChildWindowPainter painter(device);
        painter.draw(framework->getWindow());
        device->EndScene();
        return d3d9test::readTarget(device, &width);
    }
    // Pixels of the rectangle brighter than the colour limit in any channel.
    int ink(const std::vector<D3DCOLOR>& pixels, int left, int top, int right, int bottom, D3DCOLOR limit = 0x80) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const D3DCOLOR c = pixels[static_cast<size_t>(y) * width + x];
                if (((c >> 16) & 0xFF) > limit || ((c >> 8) & 0xFF) > limit || (c & 0xFF) > limit) ++count;
            }
        return count;
    }

    TempDir dir;
    std::unique_ptr<CMapBuffer> buffer;
    Actions actions;
    std::unique_ptr<CMapRender> render;
    CTextAreaLabel* text = nullptr;
    CChatOneLineLabel* chat = nullptr;
    CKeyInputArea* input = nullptr;
    CPassWordInputArea* password = nullptr;
    CKeyInputArea* last = nullptr;
    UINT width = 0;
};

}  // namespace

TEST_F(LayoutTexts, ATextAreaShowsItsPlaceholderAndWrapsInItsRectangle) {
    EXPECT_EQ(text->getText(), platform::utf8ToCp932("☆String Area☆"));
    EXPECT_EQ(text->lineHeight(), 16);
    EXPECT_EQ(text->formatFlags(), static_cast<DWORD>(DT_WORDBREAK | DT_NOCLIP));
    EXPECT_GT(ink(frame(), 100, 100, 200, 116), 0);  // the placeholder

    struct Case {
        const char* name;
        const char* utf8;
        bool secondLine;   // ink on the second line
        int firstLineEnd;  // no ink on the first line from here to the right edge
    };
    // 16-pixel cells: half-width characters advance 8, double-byte ones 16.
    const Case cases[] = {
        {"fits on one line", "ABCDEFGHIJ", false, 180},
        {"a long word is cut at the edge", "ABCDEFGHIJKLMNOPQRS", true, 200},
        {"a double-byte character at the cut goes whole", "A漢字漢字漢字", true, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->setText(platform::utf8ToCp932(c.utf8));
        const std::vector<D3DCOLOR> pixels = frame();
        EXPECT_GT(ink(pixels, 100, 100, 116, 116), 0);
        EXPECT_EQ(ink(pixels, c.firstLineEnd, 100, 200, 116), 0);
        EXPECT_EQ(ink(pixels, 100, 116, 200, 132) > 0, c.secondLine);
        EXPECT_EQ(ink(pixels, 200, 100, 260, 140), 0);  // nothing past the rectangle
    }
    // Centred both ways in the colour given.
    text->setText("AB");
    text->setAlignment(0, true);
    text->colour = {1, 0, 0, 1};
    const std::vector<D3DCOLOR> pixels = frame();
    EXPECT_EQ(ink(pixels, 100, 100, 140, 148), 0);
    EXPECT_GT(ink(pixels, 140, 116, 160, 132), 0);
    for (int y = 116; y < 132; ++y)
        for (int x = 140; x < 160; ++x) EXPECT_EQ(pixels[static_cast<size_t>(y) * width + x] & 0x00FFFF, 0u);
}

TEST_F(LayoutTexts, AChatLineDrawsItsTextCentredAndNothingWhenEmpty) {
    EXPECT_EQ(chat->firstNumber(), 1);
    EXPECT_EQ(chat->secondNumber(), 5);
    EXPECT_FALSE(chat->inputEnabled);
    EXPECT_EQ(ink(frame(), 100, 200, 300, 216), 0);
    chat->text = platform::utf8ToCp932("敵機撃破");
    const std::vector<D3DCOLOR> pixels = frame();
    EXPECT_GT(ink(pixels, 100, 202, 148, 214), 0);
    EXPECT_EQ(ink(pixels, 160, 200, 300, 216), 0);  // four characters of 12 pixels
}

TEST_F(LayoutTexts, KeyInputAreasMakeTheirEditWindows) {
    const HWND edit = input->getWindowHandle();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE), 0x50000080);
    EXPECT_EQ(GetWindowLongA(password->getWindowHandle(), GWL_STYLE), 0x500000A0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 401);
    EXPECT_EQ(input->fontHeight(), 14);
    EXPECT_EQ(password->fontHeight(), 9);  // "x" is no number
    const auto* font = platform::win32::fontRecord(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->height, 14);
    EXPECT_EQ(font->face, platform::utf8ToCp932("ＭＳゴシック"));
    EXPECT_TRUE(input->focusable);
    RECT r;
    GetClientRect(edit, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 20);

    // Shown while the scene holds the parts, hidden while it does not.
    AbstractQZComponentLayer layer;
    render->detachParts(layer);
    EXPECT_FALSE(IsWindowVisible(edit));
    render->attachParts(layer);
    EXPECT_TRUE(IsWindowVisible(edit));

    // After a device reset the window is back on its rectangle.
    SetWindowPos(edit, nullptr, 0, 0, 10, 10, SWP_NOZORDER);
    input->onResetDevice();
    const auto views = platform::win32::visibleEdits(framework->getWindow());
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].rect.left, 100);
    EXPECT_EQ(views[0].rect.top, 300);
    EXPECT_EQ(views[0].rect.right, 300);
}

TEST_F(LayoutTexts, TypingAndImeInputGoIntoTheFocusedEditAndPasswordsAreMasked) {
    SetFocus(input->getWindowHandle());
    sendText("id");
    sendText("かな", true);
    auto views = platform::win32::visibleEdits(framework->getWindow());
    EXPECT_EQ(views[0].text, "id" + platform::utf8ToCp932("かな"));  // composing at the caret
    sendText("仮名");  // the IME's result
    EXPECT_EQ(textOf(input), "id" + platform::utf8ToCp932("仮名"));

    SetFocus(password->getWindowHandle());
    sendText("pw鍵");
    EXPECT_EQ(textOf(password), "pw" + platform::utf8ToCp932("鍵"));
    views = platform::win32::visibleEdits(framework->getWindow());
    EXPECT_EQ(views[1].text, "***");
    EXPECT_TRUE(views[1].focused);
    EXPECT_FALSE(views[0].focused);
    // The layout answered the colour request: white on the area's black brush.
    EXPECT_EQ(views[1].background, RGB(0, 0, 0));
    EXPECT_EQ(views[1].colours.text, RGB(255, 255, 255));
    EXPECT_EQ(views[1].colours.mode, TRANSPARENT);
    LRESULT result = 0;
    EXPECT_FALSE(render->onCtlColor(nullptr, framework->getWindow(), &result));
    EXPECT_EQ(result, 0);
}

TEST_F(LayoutTexts, ReturnTabAndModifiersFireOrMoveTheFocus) {
    SetFocus(input->getWindowHandle());
    sendText("a");
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(actions.sources, (std::vector<QZComponent*>{input}));
    EXPECT_EQ(actions.modifiers, (std::vector<std::int32_t>{0}));
    // Tab goes to the next edit window; from the last one back to the one before.
    press(SDL_SCANCODE_TAB);
    EXPECT_EQ(GetFocus(), password->getWindowHandle());
    press(SDL_SCANCODE_TAB);
    EXPECT_EQ(GetFocus(), last->getWindowHandle());
    press(SDL_SCANCODE_TAB);
    EXPECT_EQ(GetFocus(), password->getWindowHandle());
    // A hidden next window takes no focus, and the previous one is not tried.
    ShowWindow(last->getWindowHandle(), SW_HIDE);
    press(SDL_SCANCODE_TAB);
    EXPECT_EQ(GetFocus(), password->getWindowHandle());
    ShowWindow(last->getWindowHandle(), SW_SHOW);
    EXPECT_EQ(textOf(input), "a");  // Return and Tab are no characters
    EXPECT_EQ(textOf(password), "");

    // With Shift held every key fires, the Shift key itself too.
    actions.sources.clear();
    actions.modifiers.clear();
    sendKey(SDL_SCANCODE_LSHIFT, true);
    sendKey(SDL_SCANCODE_A, true);
    sendKey(SDL_SCANCODE_A, false);
    sendKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(actions.sources, (std::vector<QZComponent*>{password, password}));
    EXPECT_EQ(actions.modifiers, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(LayoutTexts, TheEditWindowsAreDrawnOverTheLayout) {
    SendMessageA(input->getWindowHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("WWWW"));
    SendMessageA(password->getWindowHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
    SetFocus(last->getWindowHandle());
    const std::vector<D3DCOLOR> pixels = frame();
    // The area's black brush over the grey sprite, white text from the left.
    EXPECT_EQ(pixels[static_cast<size_t>(302) * width + 290] & 0xFFFFFF, 0u);
    EXPECT_GT(ink(pixels, 100, 300, 140, 320), 10);
    EXPECT_EQ(ink(pixels, 150, 300, 300, 320, 0x30), 0);
    // Three masks, narrower than the text they hide would be.
    EXPECT_GT(ink(pixels, 100, 330, 130, 350), 0);
    EXPECT_EQ(ink(pixels, 140, 330, 300, 350, 0x30), 0);
    // The caret of the focused, empty area at its left edge.
    EXPECT_GT(ink(pixels, 100, 362, 103, 378), 5);
    EXPECT_EQ(ink(pixels, 104, 360, 300, 380, 0x30), 0);
}

TEST_F(LayoutTexts, ALongTextScrollsSoThatTheCaretShowsAtTheRight) {
    const HWND edit = input->getWindowHandle();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::string(40, 'W').c_str()));
    SetFocus(edit);
    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    const std::vector<D3DCOLOR> pixels = frame();
    // The caret is the one column lit from the area's top to its bottom.
    std::vector<int> caret;
    for (int x = 100; x < 300; ++x)
        if (ink(pixels, x, 301, x + 1, 319) == 18) caret.push_back(x);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_GE(caret[0], 280);  // within a character of the right edge
    // The characters before it fill the area from its left edge.
    EXPECT_GT(ink(pixels, 100, 300, 120, 320), 10);
    EXPECT_GT(ink(pixels, 260, 300, caret[0], 320), 10);
}
