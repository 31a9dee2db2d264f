#include "tools/practice/PracticeRun.h"

#include "common/Version.h"
#include "input/MouseInput.h"
#include "platform/Platform.h"
#include "platform/sim/SimWorld.h"
#include "tools/practice/AssistantPictures.h"
#include "tools/practice/AutoPlayRun.h"
#include "tools/practice/PictureFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace tess::practice {

namespace {

Point centreOf(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Plays through the simulated desktop's input: game-area points become
// window points of the browser at its current zoom.
class Player {
  public:
    Player(platform::sim::SimWorld& world, WindowHandle browser, PracticePage& page)
        : world_(world), browser_(browser), page_(page) {}

    Point toWindow(Point gameArea) const {
        const std::int32_t zoom = world_.desktop().zoom(browser_);
        const Point offset = world_.desktop().pageOffset(browser_);
        // The first content pixel that shows this page pixel.
        const auto zoomed = [zoom](std::int32_t v) { return (v * zoom + 99) / 100; };
        return {offset.x + zoomed(gameArea.x + kGameAreaInPage.x),
                offset.y + zoomed(gameArea.y + kGameAreaInPage.y)};
    }

    void click(std::int32_t element) {
        const Rect area = page_.table().elementArea(element).value();
        const Point a = toWindow({area.left, area.top});
        const Point b = toWindow({area.right, area.bottom});
        // clickInRect never picks the right and bottom edges.
        clickInRect(browser_, {a.x, a.y, b.x + 1, b.y + 1}, false, 0, 30);
        ++clicks;
    }

    void drag(Point from, Point to) {
        dragMouse(browser_, toWindow(from), toWindow(to), false, 0, 20, 30, false, 30);
        ++drags;
    }

    void resetZoom() {
        platform::Input& input = world_.platform().input;
        input.keyDown(platform::Key::Control);
        input.keyDown(platform::Key::Digit0);
        input.keyUp(platform::Key::Digit0);
        input.keyUp(platform::Key::Control);
        world_.platform().clock.sleep(100);
    }

    std::int32_t clicks = 0;
    std::int32_t drags = 0;

  private:
    platform::sim::SimWorld& world_;
    WindowHandle browser_;
    PracticePage& page_;
};

// The topmost visible piece lying in `where` (not the one resting on the
// drawer's rail): nothing covers its body.
std::optional<std::int32_t> topmostVisible(const Table& table, PieceLocation where) {
    const TableState& s = table.state();
    for (auto it = s.drawOrder.rbegin(); it != s.drawOrder.rend(); ++it) {
        if (s.pieces[static_cast<std::size_t>(*it)].location == where && table.visible(*it) &&
            *it != table.railPiece()) {
            return *it;
        }
    }
    return std::nullopt;
}

// Where to take piece k and where to let it go so that it lands in place.
std::pair<Point, Point> homeDrag(const Table& table, std::int32_t k) {
    const Point grab = table.bodyPoint(k).value();
    const Point position =
        layout::toGameArea(table.state().pieces[static_cast<std::size_t>(k)].position);
    const Point home = table.homeInGameArea(k);
    return {grab, {grab.x + home.x - position.x, grab.y + home.y - position.y}};
}

// Where to let the tray's first piece go (it is held by its centre).
Point trayPieceHome(const Table& table) {
    const std::int32_t k = table.state().tray.front();
    const PieceShape& shape = table.state().puzzle.pieces[static_cast<std::size_t>(k)];
    const Point home = table.homeInGameArea(k);
    return {home.x + shape.size.width / 2, home.y + shape.size.height / 2};
}

const Point kRailDropPoint = layout::toGameArea({446, 305});

} // namespace

PracticePage::Drawing tableDrawing() {
    return PracticePage::drawTable;
}

ScriptedGameResult playScriptedGame(std::uint32_t seed, std::ostream& progress,
                                    const PracticePage::Drawing& drawing) {
    platform::sim::SimWorld world({.randomSeed = seed});
    PracticePage page({.seed = seed, .pieceCount = 40}, drawing);
    const platform::sim::StandardDesktop scene =
        world.addStandardDesktop({.page = &page, .zoomPercent = 110});
    platform::ScopedInstall installed(world.platform());
    Player player(world, scene.browser, page);
    const Tick started = world.clock().tickCount();
    const Table& table = page.table();

    player.resetZoom();
    progress << "zoom reset to " << world.desktop().zoom(scene.browser) << " %\n";

    Screen shown = table.screen();
    progress << "screen: " << screenName(shown) << '\n';
    std::int32_t lastCorrect = 0;
    for (std::int32_t step = 0; step < 2000; ++step) {
        const TableState& s = table.state();
        if (s.screen == Screen::ResultsCard || s.screen == Screen::TimesUp) {
            break;
        }
        switch (s.screen) {
        case Screen::Lobby:
            player.click(1);
            break;
        case Screen::Chooser:
            player.click(table.elementArea(6) ? 6 : 7);
            break;
        case Screen::StartDialog:
            player.click(13);
            break;
        case Screen::Bonus:
        case Screen::Tokens:
        case Screen::ResultsCard:
        case Screen::TimesUp:
            break;
        case Screen::Table:
            if (s.card != TableCard::None) {
                player.click(table.elementArea(3) ? 3 : (table.elementArea(2) ? 2 : 8));
            } else if (s.drawerOpen) {
                // Put the drawer's pieces away on its rail, then close it.
                if (const std::optional<std::int32_t> k =
                        topmostVisible(table, PieceLocation::Drawer)) {
                    player.drag(table.bodyPoint(*k).value(), kRailDropPoint);
                } else {
                    player.click(11);
                }
            } else if (!s.tray.empty()) {
                // The tray's first piece comes out held by its centre.
                player.drag(centreOf(layout::trayTile(0)), trayPieceHome(table));
            } else if (const std::optional<std::int32_t> k =
                           topmostVisible(table, PieceLocation::Table)) {
                const auto [from, to] = homeDrag(table, *k);
                player.drag(from, to);
            } else {
                world.runFor(100);
            }
            break;
        }
        if (table.screen() != shown) {
            shown = table.screen();
            progress << "screen: " << screenName(shown) << '\n';
        }
        if (table.counts().correctDrops != lastCorrect) {
            lastCorrect = table.counts().correctDrops;
            progress << "placed " << lastCorrect << " of " << table.state().pieces.size()
                     << ", score " << table.state().score << '\n';
        }
    }

    ScriptedGameResult result;
    result.endScreen = table.screen();
    result.finished = table.screen() == Screen::ResultsCard;
    result.score = table.state().score;
    result.counts = table.counts();
    result.drags = player.drags;
    result.clicks = player.clicks;
    result.elapsed = ticksSince(world.clock().tickCount(), started);
    return result;
}

std::vector<std::string> writeScreenPictures(const std::string& directory, std::uint32_t seed,
                                             std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        err << directory << ": cannot be created: " << ec.message() << '\n';
        return {};
    }
    const bool png = haveConvert();
    const PracticePage::Drawing draw = tableDrawing();
    std::vector<std::string> written;
    std::int32_t number = 0;
    bool failed = false;
    const auto shoot = [&](const Table& table, const std::string& name) {
        if (failed) {
            return;
        }
        std::ostringstream file;
        ++number;
        file << (number < 10 ? "0" : "") << number << '-' << name;
        const std::string bmp = (std::filesystem::path(directory) / (file.str() + ".bmp")).string();
        if (!writeBmp(draw(table.state()), bmp)) {
            err << bmp << ": cannot be written\n";
            failed = true;
            return;
        }
        if (png) {
            const std::string pngPath =
                (std::filesystem::path(directory) / (file.str() + ".png")).string();
            if (convertToPng(bmp, pngPath)) {
                std::filesystem::remove(bmp, ec);
                written.push_back(pngPath);
                return;
            }
        }
        written.push_back(bmp);
    };
    const auto click = [](Table& table, std::int32_t k) {
        const Point p = centreOf(table.elementArea(k).value());
        table.mouseDown(p);
        table.mouseUp(p);
    };

    // The flow through games until one of each size has been seen: the
    // first 40-piece puzzle is played to the end, the first 80-piece one runs
    // out of time; other games only pass by. Sizes cycle within four games.
    Table table({.seed = seed});
    table.advanceTime(0);
    Tick now = 0;
    shoot(table, "lobby");
    bool done40 = false;
    bool done80 = false;
    for (std::int32_t game = 0; game < 4 && !(done40 && done80) && !failed; ++game) {
        click(table, 1);
        if (game == 0) {
            shoot(table, "chooser");
        }
        while (!table.elementArea(6)) {
            click(table, 7);
            if (game == 0) {
                shoot(table, "chooser-next-page");
            }
        }
        click(table, 6);
        if (game == 0) {
            shoot(table, "start-dialog");
        }
        click(table, 13);
        const bool large = table.state().pieces.size() == 80;
        if ((large && done80) || (!large && done40)) {
            now += Table::kTimeLimit;
            table.advanceTime(now);
            click(table, 14);
            for (const std::int32_t k : {9, 10, 0}) {
                if (table.elementArea(k)) {
                    click(table, k);
                    break;
                }
            }
            if (table.screen() == Screen::Tokens) {
                click(table, 14);
            }
            continue;
        }
        const std::string size = std::to_string(table.state().pieces.size());
        shoot(table, "table-" + size);
        if (table.state().card != TableCard::None) {
            click(table, table.elementArea(3) ? 3 : 2);
            shoot(table, "table-" + size + "-card-closed");
        }
        click(table, 12);
        shoot(table, "table-" + size + "-rulers-on");
        click(table, 12);
        if (large) {
            done80 = true;
            if (table.elementArea(5)) {
                click(table, 5);
            }
            now += Table::kTimeLimit;
            table.advanceTime(now);
            shoot(table, "times-up");
        } else {
            done40 = true;
            // A picked piece, then every border piece home, then the drawer.
            if (const std::optional<std::int32_t> k = topmostVisible(table, PieceLocation::Table)) {
                const Point grab = table.bodyPoint(*k).value();
                table.mouseDown(grab);
                table.mouseUp(grab);
                shoot(table, "table-picked-piece");
            }
            const auto dragOn = [&](Point from, Point to) {
                table.mouseDown(from);
                table.mouseMove(to);
                table.mouseUp(to);
            };
            while (const std::optional<std::int32_t> k =
                       topmostVisible(table, PieceLocation::Table)) {
                const auto [from, to] = homeDrag(table, *k);
                dragOn(from, to);
            }
            shoot(table, "drawer-open");
            while (const std::optional<std::int32_t> k =
                       topmostVisible(table, PieceLocation::Drawer)) {
                dragOn(table.bodyPoint(*k).value(), kRailDropPoint);
            }
            shoot(table, "drawer-emptied");
            click(table, 11);
            shoot(table, "tray-full");
            while (!table.state().tray.empty()) {
                dragOn(centreOf(layout::trayTile(0)), trayPieceHome(table));
            }
            shoot(table, "results-card");
        }
        click(table, 14);
        shoot(table, "bonus");
        for (const std::int32_t k : {0, 10, 9}) {
            if (table.elementArea(k)) {
                click(table, k);
                break;
            }
        }
        if (table.screen() == Screen::Tokens) {
            shoot(table, "tokens");
            click(table, 14);
        }
    }
    if (failed) {
        return {};
    }
    out << "wrote " << written.size() << (png ? " PNG" : " BMP") << " pictures to " << directory
        << '\n';
    return written;
}

namespace {

bool parseNumber(const char* text, unsigned long max, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && end != nullptr && *end == '\0' && value <= max;
}

const char* const kUsage =
    "usage: tessarine-practice [--seed N] [--pictures DIR] [--play]\n"
    "       tessarine-practice --auto [--seed N] [--games N | --minutes M] [--pieces 40|80|0]\n"
    "                                 [--seen DIR] [--cut wavy|classic] [--read80]\n"
    "       tessarine-practice --assistant-pictures DIR\n"
    "       tessarine-practice --version\n"
    "  --pictures DIR  write a picture of each screen of the table into DIR\n"
    "  --assistant-pictures DIR  write pictures of the assistant's window into DIR\n"
    "  --play          play a scripted 40-piece game on the simulated desktop\n"
    "  --auto          let the assistant play whole games on the simulated desktop\n"
    "  --games N       with --auto: stop after N games (default 3), or with a message\n"
    "                  when no game has ended for an hour of virtual time\n"
    "  --minutes M     with --auto: play for M minutes of virtual time instead\n"
    "  --pieces N      with --auto: puzzle size, 0 for the table's own mix (default 40)\n"
    "  --seen DIR      with --auto: write pictures of what the assistant saw into DIR\n"
    "  --cut STYLE     with --auto: wavy cuts (default) or classic ones, straight beside\n"
    "                  each tab\n"
    "  --read80        with --auto: the assistant reads pieces on 80-piece puzzles too\n"
    "                  (its Read80Pieces setting)\n"
    "  (with none of --pictures, --play, --auto: pictures into ./practice-pictures,\n"
    "   then the scripted game)\n";

} // namespace

int runPracticeTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::optional<std::string> pictures;
    std::optional<std::string> assistantPictures;
    std::uint32_t seed = 1;
    bool play = false;
    bool autoPlay = false;
    AutoPlayOptions autoOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long v = 0;
        if (arg == "--pictures" && hasValue) {
            pictures = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], 0xFFFFFFFFul, v)) {
                err << "tessarine-practice: --seed takes a number from 0 to 4294967295\n";
                return 2;
            }
            seed = static_cast<std::uint32_t>(v);
        } else if (arg == "--games" && hasValue) {
            if (!parseNumber(argv[++i], 10000, v) || v == 0) {
                err << "tessarine-practice: --games takes a number from 1 to 10000\n";
                return 2;
            }
            autoOptions.games = static_cast<std::int32_t>(v);
        } else if (arg == "--minutes" && hasValue) {
            if (!parseNumber(argv[++i], 7 * 24 * 60, v) || v == 0) {
                err << "tessarine-practice: --minutes takes a number from 1 to 10080\n";
                return 2;
            }
            autoOptions.games = 0;
            autoOptions.virtualLimitMs = static_cast<std::uint64_t>(v) * 60'000;
        } else if (arg == "--pieces" && hasValue) {
            if (!parseNumber(argv[++i], 80, v) || (v != 0 && v != 40 && v != 80)) {
                err << "tessarine-practice: --pieces takes 40, 80 or 0\n";
                return 2;
            }
            autoOptions.pieceCount = static_cast<std::int32_t>(v);
        } else if (arg == "--cut" && hasValue) {
            const std::string style = argv[++i];
            if (style != "wavy" && style != "classic") {
                err << "tessarine-practice: --cut takes wavy or classic\n";
                return 2;
            }
            autoOptions.cut = style == "classic" ? CutStyle::Classic : CutStyle::Wavy;
        } else if (arg == "--read80") {
            autoOptions.read80Pieces = true;
        } else if (arg == "--seen" && hasValue) {
            autoOptions.picturesDirectory = argv[++i];
        } else if (arg == "--assistant-pictures" && hasValue) {
            assistantPictures = argv[++i];
        } else if (arg == "--play") {
            play = true;
        } else if (arg == "--auto") {
            autoPlay = true;
        } else if (arg == "--version" && argc == 2) {
            out << "tessarine-practice " << version() << '\n';
            return 0;
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (assistantPictures) {
        out << "pictures of the assistant's window:\n";
        return writeAssistantPictures(*assistantPictures, out).size() == 4 ? 0 : 1;
    }
    if (!pictures && !play && !autoPlay) {
        pictures = "practice-pictures";
        play = true;
    }
    if (pictures && writeScreenPictures(*pictures, seed, out, err).empty()) {
        return 1;
    }
    if (play) {
        out << "scripted game, seed " << seed << '\n';
        const ScriptedGameResult r = playScriptedGame(seed, out);
        out << (r.finished ? "finished" : "not finished") << " on the " << screenName(r.endScreen)
            << " screen: score " << r.score << ", " << r.counts.correctDrops << " correct and "
            << r.counts.wrongDrops << " wrong drops, " << r.counts.putAway << " pieces put away, "
            << r.drags << " drags, " << r.clicks << " clicks, " << r.elapsed / 1000
            << " s of virtual time\n";
        if (!r.finished) {
            return 1;
        }
    }
    if (autoPlay) {
        autoOptions.seed = seed;
        out << "assistant auto-play, seed " << seed << ", ";
        if (autoOptions.games > 0) {
            out << autoOptions.games << " games\n";
        } else {
            out << autoOptions.virtualLimitMs / 60'000 << " minutes\n";
        }
        const AutoPlayResult r = runAutoPlay(autoOptions, out);
        out << describe(r) << '\n';
        out << "element clicks:";
        for (std::size_t k = 0; k < r.counts.clicks.size(); ++k) {
            out << ' ' << k << ':' << r.counts.clicks[k];
        }
        out << '\n';
        // A run cut short of its games is a failure, and has said why.
        const bool allGames = autoOptions.games == 0 || r.end == RunEnd::Games;
        return r.gameFound && allGames ? 0 : 1;
    }
    return 0;
}

} // namespace tess::practice
