// Sections: flags, the SVG chart, the HTML page.
#include "balance_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace WobbleBot {

namespace {

// How far below its neighbours a level must fall to count as the wave's hard one,
// and how far to count as an accident.
constexpr double kHardBelow = 0.15;
constexpr double kSpikeBelow = 0.40;
// A level this far above its neighbours (and nearly always won) is out of place.
constexpr double kEasyAbove = 0.30;
// Counted on each side, so a level in the middle is compared with up to ten others.
constexpr int kNeighbours = 5;
// The first levels teach; they are meant to be won.
constexpr int kOnboardingLevels = 10;

// Takes the vector by value, so sorting does not reorder the caller's data. With an even count the
// two middle values are averaged: 0.2, 0.5, 0.6 and 0.8 give 0.55.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

}  // namespace

// ---- flags -------------------------------------------------------------------------

void FlagLevels(std::vector<LevelBalance>& levels) {
    // The first pass fills neighbourhood and hard for the whole list, and the second derives the
    // flags from them. The list must be in play order, because neighbours are found by index and
    // not by level number.
    const int n = static_cast<int>(levels.size());
    for (int i = 0; i < n; ++i) {
        std::vector<double> around;
        // The window is cut off at both ends of the list. With 12 levels and i = 2 it runs from 0
        // to 7, which leaves seven neighbours without the level itself. Levels that could not be
        // built are left out, as they have no meaningful rate.
        for (int j = std::max(0, i - kNeighbours); j <= std::min(n - 1, i + kNeighbours); ++j)
            if (j != i && levels[j].human.built) around.push_back(levels[j].human.WinRate());
        // With no built neighbour the level is compared with itself, so it can count neither as
        // hard nor as a spike.
        levels[i].neighbourhood = around.empty() ? levels[i].human.WinRate() : Median(around);
        // With a neighbourhood of 0.70 the bar is 0.55: a rate of 0.54 is hard, one of 0.56 is
        // not.
        levels[i].hard = levels[i].human.built &&
                         levels[i].human.WinRate() < levels[i].neighbourhood - kHardBelow;
    }
    for (int i = 0; i < n; ++i) {
        LevelBalance& l = levels[i];
        // Clearing first lets the function run again on the same list without doubling the flags.
        l.flags.clear();
        if (!l.human.built) {
            l.flags.push_back("cannot be built");
            // A level that was not built has no results to judge, so the remaining tests are
            // skipped.
            continue;
        }
        double rate = l.human.WinRate();
        // No win in the sampled runs outranks the spike test, so a level gets one of these two
        // flags at most. With a neighbourhood of 0.70 a spike lies below 0.30.
        if (l.human.wins == 0) {
            l.flags.push_back("unwinnable");
        } else if (rate < l.neighbourhood - kSpikeBelow) {
            l.flags.push_back("spike");
        }
        // A hard level should be followed by relief. The better of the next two rates must reach
        // the neighbourhood; the last level has no successor and is not tested.
        if (l.hard && l.human.wins > 0 && i + 1 < n) {
            double next = levels[i + 1].human.WinRate();
            if (i + 2 < n) next = std::max(next, levels[i + 2].human.WinRate());
            if (next < l.neighbourhood) l.flags.push_back("breather missing");
        }
        // One of the two levels after a hard one is expected to be easy, so neither may be flagged
        // for that.
        bool breather = (i >= 1 && levels[i - 1].hard) || (i >= 2 && levels[i - 2].hard);
        if (l.levelNumber > kOnboardingLevels && !breather) {
            // Both conditions must hold: with a neighbourhood of 0.60 the second bar is 0.90, but
            // the rate still has to reach 0.95.
            bool aboveAll = rate >= 0.95 && rate > l.neighbourhood + kEasyAbove;
            // The second way to be too easy looks at effort: each run was won and half the budget
            // or less was used on average, for example 12 of 24 moves.
            bool budgetLeft = l.human.wins == l.human.runs && l.human.budget > 0 &&
                              l.human.MeanMoves() <= 0.5 * l.human.budget;
            if (aboveAll || budgetLeft) l.flags.push_back("too easy");
        }
    }
}

// ---- the SVG chart -----------------------------------------------------------------

namespace {

// Works through the source text once and writes to a new string, so the ampersand of an inserted
// entity is not escaped again. The quote is included so that the result also fits inside an
// attribute.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Fixed decimals keep the coordinates short and free of exponents. Output longer than the buffer
// would be cut by snprintf, not written past its end.
std::string Fixed(double v, int digits = 1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// Draws two plots above one another, win rates on top and moves below, which share the same column
// per level. It reads hard and flags, so FlagLevels has to run first.
std::string Chart(const std::vector<LevelBalance>& levels) {
    // At least 1, so an empty list does not divide by zero below and still yields a valid picture.
    const int n = std::max<int>(1, static_cast<int>(levels.size()));
    // Aims at a plot 1000 units wide within limits: 100 levels get 10 each, 10 levels are held to
    // 40, and 300 levels get 5, which makes the chart wider instead.
    const double step = std::clamp(1000.0 / n, 5.0, 40.0);
    const double left = 56, right = 16, top = 36, rateHeight = 240, gap = 44, movesHeight = 120;
    const double width = left + right + step * n;
    const double movesTop = top + rateHeight + gap;
    const double height = movesTop + movesHeight + 40;
    // The middle of a column; the shading and the bars start from its left edge, left + step * i.
    auto x = [&](int i) { return left + step * (i + 0.5); };
    // SVG counts y downward, so the rate is turned over: 1.0 lands at 36, the top of the plot, and
    // 0.0 at 276.
    auto yRate = [&](double r) { return top + rateHeight * (1.0 - r); };
    // Starts at 1 because yMoves divides by it. Budgets from 999 up are left out, or one of them
    // would flatten the other bars.
    int maxBudget = 1;
    for (const LevelBalance& l : levels)
        if (l.human.budget < 999) maxBudget = std::max(maxBudget, l.human.budget);
    auto yMoves = [&](double m) {
        // Values above the scale are held at the top edge, so they cannot run into the plot above.
        return movesTop + movesHeight * (1.0 - std::min(1.0, m / maxBudget));
    };

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\""
      << Fixed(height, 0) << "\" viewBox=\"0 0 " << Fixed(width, 0) << ' ' << Fixed(height, 0)
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      << "<text x=\"" << left << "\" y=\"20\" font-size=\"14\" font-weight=\"bold\">Win rate per "
      << "level (human-like solid, greedy dashed); hard levels shaded, flags in red</text>\n";
    // Comes before the grid and the curves because later SVG elements are painted over earlier
    // ones.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (levels[i].hard)
            s << "<rect x=\"" << Fixed(left + step * i) << "\" y=\"" << top << "\" width=\""
              << Fixed(step) << "\" height=\"" << rateHeight << "\" fill=\"#fde7c8\"/>\n";
    // Five grid lines from 0% to 100% in steps of 25.
    for (int p = 0; p <= 4; ++p) {
        double y = yRate(p / 4.0);
        s << "<line x1=\"" << left << "\" x2=\"" << Fixed(width - right) << "\" y1=\"" << Fixed(y)
          << "\" y2=\"" << Fixed(y) << "\" stroke=\"#dddddd\"/>\n"
          << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y + 4) << "\" text-anchor=\"end\">"
          << p * 25 << "%</text>\n";
    }
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        int number = levels[i].levelNumber;
        // From 30 levels on the labels would crowd, so only numbers divisible by ten get one. The
        // test uses the level number and not the index.
        if (levels.size() >= 30 && number % 10 != 0) continue;  // small paths: every level
        for (double y0 : {top + rateHeight, movesTop + movesHeight})
            s << "<line x1=\"" << Fixed(x(i)) << "\" x2=\"" << Fixed(x(i)) << "\" y1=\""
              << Fixed(y0) << "\" y2=\"" << Fixed(y0 + 4) << "\" stroke=\"#555555\"/>\n";
        s << "<text x=\"" << Fixed(x(i)) << "\" y=\"" << Fixed(top + rateHeight + 16)
          << "\" text-anchor=\"middle\">" << number << "</text>\n";
    }
    // The first argument picks which player's rate is drawn. The dash text is a complete attribute
    // with its leading space, or empty for a solid line.
    auto line = [&](auto value, const char* colour, const char* dash) {
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.8\"" << dash
          << " points=\"";
        for (int i = 0; i < static_cast<int>(levels.size()); ++i)
            s << Fixed(x(i)) << ',' << Fixed(yRate(value(levels[i]))) << ' ';
        s << "\"/>\n";
    };
    line([](const LevelBalance& l) { return l.greedy.WinRate(); }, "#3b7dd8",
         " stroke-dasharray=\"5 3\"");
    line([](const LevelBalance& l) { return l.human.WinRate(); }, "#d9485f", "");
    // The ring sits on the human-like curve and its tooltip names the first flag; the table on the
    // page lists them all.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (!levels[i].flags.empty())
            s << "<circle cx=\"" << Fixed(x(i)) << "\" cy=\""
              << Fixed(yRate(levels[i].human.WinRate())) << "\" r=\"4.5\" fill=\"none\" "
              << "stroke=\"#c00000\" stroke-width=\"2\"><title>level " << levels[i].levelNumber
              << ": " << Escape(levels[i].flags.front()) << "</title></circle>\n";

    s << "<text x=\"" << left << "\" y=\"" << Fixed(movesTop - 10)
      << "\" font-size=\"13\" font-weight=\"bold\">Mean moves used by the human-like player "
      << "(bar) and the budget (tick)</text>\n";
    // Labels for zero, half and the full scale: a largest budget of 24 gives 0, 12 and 24.
    for (int p = 0; p <= 2; ++p) {
        double m = maxBudget * p / 2.0;
        s << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(yMoves(m) + 4)
          << "\" text-anchor=\"end\">" << Fixed(m, 0) << "</text>\n";
    }
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const LevelTally& t = levels[i].human;
        if (t.budget >= 999) continue;  // the tutorial's budget is not a budget
        double y = yMoves(t.MeanMoves());
        // The bar takes 70% of the column with 15% free on either side, while the budget line
        // spans the full column and so stays visible across the bar.
        s << "<rect x=\"" << Fixed(left + step * i + step * 0.15) << "\" y=\"" << Fixed(y)
          << "\" width=\"" << Fixed(step * 0.7) << "\" height=\""
          << Fixed(movesTop + movesHeight - y) << "\" fill=\"#8a9bb0\"/>\n"
          << "<line x1=\"" << Fixed(left + step * i) << "\" x2=\"" << Fixed(left + step * (i + 1))
          << "\" y1=\"" << Fixed(yMoves(t.budget)) << "\" y2=\"" << Fixed(yMoves(t.budget))
          << "\" stroke=\"#222222\" stroke-width=\"1.5\"/>\n";
    }
    s << "<text x=\"" << Fixed(left + step * n / 2) << "\" y=\"" << Fixed(height - 8)
      << "\" text-anchor=\"middle\">level</text>\n</svg>\n";
    return s.str();
}

// ---- the HTML page -----------------------------------------------------------------

std::string Page(const std::vector<LevelBalance>& levels, int seeds, const std::string& chart) {
    // Counts levels with a flag, not flags: a level with two of them adds one.
    int flagged = 0;
    for (const LevelBalance& l : levels)
        if (!l.flags.empty()) ++flagged;
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      << "<title>Wobble Drop balance report</title>\n<style>\n"
      << "body{font-family:'DejaVu Sans',sans-serif;margin:24px;color:#222}\n"
      << "table{border-collapse:collapse;font-size:12px}td,th{border:1px solid #ccc;"
      << "padding:3px 6px;text-align:right}td.l,th.l{text-align:left}\n"
      << "tr.flag td{background:#ffe4e4}tr.hard td{background:#fff4e0}\n"
      << ".chart{overflow-x:auto}\n</style></head><body>\n"
      << "<h1>Balance report</h1>\n<p>" << levels.size() << " levels, " << seeds
      << " seeds per level and policy. The human-like player's win rate is the level's "
      << "difficulty estimate. <b>" << flagged << (flagged == 1 ? " level" : " levels")
      << " flagged.</b></p>\n<div class=\"chart\">\n"
      << chart << "</div>\n<table>\n<tr><th>level</th><th>size</th><th>colours</th>"
      << "<th class=\"l\">mechanics</th><th class=\"l\">objectives</th><th>moves</th>"
      << "<th>human-like win</th><th>greedy win</th><th>moves used</th>"
      << "<th>neighbours</th><th class=\"l\">flags</th></tr>\n";
    for (const LevelBalance& l : levels) {
        const auto& m = l.mechanics;
        // Flagged wins over hard, so a level that is both gets the flag colour.
        const char* cls = !l.flags.empty() ? " class=\"flag\"" : l.hard ? " class=\"hard\"" : "";
        std::string flags;
        for (const std::string& f : l.flags)
            flags += (flags.empty() ? "" : ", ") + f;
        // A hard level without flags still gets a word in the last column, so the shading is
        // explained there.
        if (flags.empty() && l.hard) flags = "(hard)";
        s << "<tr" << cls << "><td>" << l.levelNumber << "</td><td>" << m.width << "&times;"
          << m.height << "</td><td>" << m.colours << "</td><td class=\"l\">" << Escape(m.Tags())
          << "</td><td class=\"l\">" << Escape(m.objectives) << "</td><td>" << l.human.budget
          << "</td><td>" << Fixed(100 * l.human.WinRate()) << "%</td><td>"
          << Fixed(100 * l.greedy.WinRate()) << "%</td><td>" << Fixed(l.human.MeanMoves())
          << "</td><td>" << Fixed(100 * l.neighbourhood) << "%</td><td class=\"l\">"
          << Escape(flags) << "</td></tr>\n";
    }
    s << "</table>\n</body></html>\n";
    return s.str();
}

// Returns false if opening, writing or closing failed, with the message stored when error is not
// null. Binary mode keeps the line ends the same on each platform.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the test, because buffered text may not reach the disk until then and a full
    // disk would otherwise go unnoticed.
    out.close();
    if (out) return true;
    if (error) *error = "cannot write " + path.string();
    return false;
}

}  // namespace

// Expects levels that have been through FlagLevels, since the chart and the page show its results
// and do not compute them. Returns true when both files were written; error may be null.
bool WriteBalanceReport(const std::filesystem::path& dir, const std::vector<LevelBalance>& levels,
                        int seeds, std::string* error) {
    std::error_code ec;
    // A folder that already exists is no error here. The error_code form reports a failure through
    // ec instead of throwing.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot make the folder " + dir.string() + ": " + ec.message();
        return false;
    }
    // Built once and used twice, as a file of its own and inside the page, so the two cannot
    // differ. If the chart cannot be written, the page is not attempted.
    std::string chart = Chart(levels);
    return WriteFile(dir / "chart.svg", chart, error) &&
           WriteFile(dir / "index.html", Page(levels, seeds, chart), error);
}

}  // namespace WobbleBot
