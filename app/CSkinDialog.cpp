/*
 * Keeps what the skinned window shows and draws it: background picture, pane texts and button
 * faces. initSkin binds the buttons to their controls, then onSize turns the client area into pane
 * rectangles, which paintSkin later pairs by index with the stored texts. State changes swap faces
 * or texts and then ask for a repaint of the whole window. The expanded flag decides both which
 * part of the skin is drawn and whether the hint button may be enabled, so it must be up to date
 * before a repaint.
 */
#include "app/CSkinDialog.h"

#include "app/AppIds.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"

namespace tess {

namespace {
// Each row holds four picture ids, handed to the button in this order. The stop faces go on the
// same button as the autoplay faces, and the expand faces on the same one as the collapse faces.
constexpr std::array<std::int32_t, 4> kAutoPlayFaces{150, 151, 152, 164};
constexpr std::array<std::int32_t, 4> kStopFaces{153, 154, 155, 159};
constexpr std::array<std::int32_t, 4> kPlayHintFaces{144, 145, 146, 162};
constexpr std::array<std::int32_t, 4> kShowHintFaces{147, 148, 149, 163};
constexpr std::array<std::int32_t, 4> kCollapseFaces{138, 139, 140, 160};
constexpr std::array<std::int32_t, 4> kExpandFaces{141, 142, 143, 161};

void setFaces(CBitmapBtn& button, const std::array<std::int32_t, 4>& faces) {
    button.setFaces(faces[0], faces[1], faces[2], faces[3]);
}

// Shows the new state at once: the window is repainted as a whole.
void repaintAll() {
    platform::current().host.requestRepaint();
}
} // namespace

CSkinDialog::CSkinDialog(std::int32_t templateId, std::int32_t skinId)
    : templateId_(templateId), skin_(loadPicture(skinId).rgb()) {}

bool CSkinDialog::initSkin() {
    autoPlayButton.attach(ids::kAutoPlayButton, false);
    playHintButton.attach(ids::kPlayHintButton, false);
    showHintButton.attach(ids::kShowHintButton, true);
    collapseButton.attach(ids::kCollapseButton, false);
    expanded = true;
    // The pane rectangles hold only default values until the first onSize, so the layout is made
    // here, before the first paint.
    onSize(platform::current().host.clientSize());
    setFaces(autoPlayButton, kAutoPlayFaces);
    setFaces(playHintButton, kPlayHintFaces);
    setFaces(showHintButton, kShowHintFaces);
    setFaces(collapseButton, kCollapseFaces);
    return true;
}

void CSkinDialog::showAutoPlayState(bool on) {
    platform::WindowHost& host = platform::current().host;
    if (on) {
        setFaces(autoPlayButton, kStopFaces);
        host.enableControl(ids::kShowHintButton, false);
        host.enableControl(ids::kPlayHintButton, false);
    } else {
        setFaces(autoPlayButton, kAutoPlayFaces);
        // In the collapsed window the hint picture is hidden, so the end of autoplay must not
        // enable its button there.
        host.enableControl(ids::kShowHintButton, expanded);
        host.enableControl(ids::kPlayHintButton, true);
    }
    repaintAll();
}

// The faces show what a click will do, so an expanded window gets the collapse faces. The expanded
// flag is not set here; onCollapse updates it before calling.
void CSkinDialog::showExpandedState(bool isExpanded) {
    setFaces(collapseButton, isExpanded ? kCollapseFaces : kExpandFaces);
    repaintAll();
}

// The comparison is with the stored text, not with what is on screen. A text stored with redraw
// false appears at the next repaint from another cause, and repeating it with redraw true asks for
// none.
bool CSkinDialog::setPaneText(std::int32_t index, const std::string& text, bool redraw) {
    if (index < 0 || index >= kPaneCount) {
        return false;
    }
    std::string& pane = paneTexts_[static_cast<std::size_t>(index)];
    // The monitor pass sets the same status twice a second: only a new text
    // is worth a repaint.
    const bool changed = pane != text;
    pane = text;
    if (redraw && changed) {
        repaintAll();
    }
    return true;
}

const std::string& CSkinDialog::paneText(std::int32_t index) const {
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const std::string kNone;
    if (index < 0 || index >= kPaneCount) {
        return kNone;
    }
    return paneTexts_[static_cast<std::size_t>(index)];
}

Rect CSkinDialog::paneRect(std::int32_t index) const {
    if (index < 0 || index >= kPaneCount) {
        return {};
    }
    return paneRects_[static_cast<std::size_t>(index)];
}

// The rectangles are left, top, right, bottom, and nearly all edges hang on the right and bottom
// of the client area. For 300 x 400, pane 0 is {9, 381, 225, 398} and pane 2 is {82, 262, 184,
// 275}.
std::array<Rect, CSkinDialog::kPaneCount> CSkinDialog::paneRectsFor(Size client) {
    const std::int32_t w = client.width;
    const std::int32_t h = client.height;
    return {{
        {9, h - 19, w - 75, h - 2},
        {w - 59, h - 19, w, h - 4},
        {w - 218, h - 138, w - 116, h - 125},
        {w - 115, h - 138, w - 5, h - 125},
        {w - 218, h - 125, w - 5, h - 110},
    }};
}

void CSkinDialog::onSize(Size client) {
    // A window without client height, as a minimised one may report, keeps its last layout.
    if (client.height <= 0) {
        return;
    }
    client_ = client;
    paneRects_ = paneRectsFor(client);
}

FontSpec CSkinDialog::paneFont() {
    return {.face = "Arial", .pixelHeight = 13, .weight = 400};
}

void CSkinDialog::paintSkin(Canvas& canvas) const {
    const Size size = canvas.size();
    if (!skin_.empty()) {
        // Collapsed, the picture is taken from collapseOffset rows further down, so the part under
        // the buttons moves up together with them.
        canvas.blit(skin_, {0, expanded ? 0 : collapseOffset}, size, {0, 0});
    }
    const FontSpec font = paneFont();
    for (std::size_t i = 0; i < paneTexts_.size(); ++i) {
        if (!paneTexts_[i].empty()) {
            canvas.text(paneRects_[i], paneTexts_[i], font, Rgb{0, 0, 0}, TextAlign::LeftTop);
        }
    }
}

// Matches the ids given to attach in initSkin. The pointer is to a member and is valid as long as
// the dialog.
CBitmapBtn* CSkinDialog::pictureButton(platform::ControlId id) {
    for (CBitmapBtn* b : {&autoPlayButton, &showHintButton, &playHintButton, &collapseButton}) {
        if (b->id() == id) {
            return b;
        }
    }
    return nullptr;
}

} // namespace tess
