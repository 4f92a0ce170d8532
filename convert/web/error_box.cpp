// The error boxes as the page's own dialogs (ErrorBox and FatalBox in
// ui/web/index.html), opened with showModal(): the page behind them is inert
// while one is open. The browser cannot wait in a call for the user, so
// ShowFailure returns while its box is still open; the box keeps the page
// from a second command until OK, Enter, Space or Esc closes it, and then
// gives the focus back to the control that had it. A message too long for
// the box (which stays within the viewport, OK in reach) shows its start
// and end with the middle elided, as the desktop's boxes show it; Ctrl+C
// with nothing selected copies the box as the desktop's boxes copy
// theirs, the whole message included.
//
// The stop icon is named for screen readers as on the desktop (kStopIconName).
// The application's title comes from the page's module, the .wasm file
// that the page loaded, without the content tag that the build put into
// its name: manevr.0123456789ab.wasm gives "manevr". WebAssembly code has no
// address that a page could read, so the last-resort box names the place
// as 0.
#include "convert/error_box.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "convert/error_text.h"
#include "convert/web/js_deps.h"

MANEVR_JS_DEPS(manevr_web_error_box, "$UTF8ToString,$stringToUTF8")

// The path of the module's URL, percent-encoding undone and the content
// tag taken out of its file name, into a buffer of `size` bytes. Newer
// loaders (emscripten 3.1.69) set wasmBinaryFile only when they fetch the
// module themselves, not when the page hands it over; the name that the
// build wrote here then stands in.
// clang-format off
EM_JS(void, ManevrModulePath, (char* buffer, int size), {
  let path = "manevr.wasm";
  try {
    path = decodeURIComponent(new URL(typeof wasmBinaryFile == "string" ? wasmBinaryFile : path,
                                      document.baseURI).pathname);
  } catch (e) {
  }
  stringToUTF8(path.replace(/[.][0-9a-f]{12}([.]wasm)$/, "$1"), buffer, size);
});
// clang-format on

// Fills the box `id` (its caption, icon, text and OK are id + "Caption",
// "Icon", "Text", "OK") and opens it, its text still empty (ManevrShowText
// sets it); `copied` is what a copy with nothing selected puts on the
// clipboard. Texts come with their lengths in bytes, NUL characters and
// all. Gives the message's length in UTF-16 units, the units that
// ManevrShowText counts. A fatal box hides the page for good.
// clang-format off
EM_JS(int, ManevrOpenBox, (const char* id, const char* caption, int captionLength, const char* iconName,
                           const char* text, int textLength, const char* copied, int copiedLength, bool fatal), {
  const name = UTF8ToString(id);
  const box = document.getElementById(name);
  if (!box) return 0;
  const decoder = new TextDecoder();
  const decoded = (bytes, length) => decoder.decode(HEAPU8.subarray(bytes, bytes + length));
  const ok = document.getElementById(name + "OK");
  const message = document.getElementById(name + "Text");
  document.getElementById(name + "Caption").textContent = decoded(caption, captionLength);
  document.getElementById(name + "Icon").setAttribute("aria-label", UTF8ToString(iconName));
  message.textContent = "";
  box.manevrShown = "";
  box.manevrMessage = decoded(text, textLength);
  box.manevrCopied = decoded(copied, copiedLength);
  box.manevrRuns = {headScanned: 0, firstStart: Infinity, tailScanned: box.manevrMessage.length, lastEnd: -1};
  box.manevrIndicatorRuns = [];
  if (!box.dataset.wired) {
    box.dataset.wired = "1";
    ok.addEventListener("click", () => box.close());
    box.addEventListener("keydown", event => {
      if ((event.key === "Enter" || event.key === " ") && event.target !== ok) {
        event.preventDefault();
        box.close();
      }
    });
    box.addEventListener("copy", event => {
      const selection = document.getSelection();
      if (selection && !selection.isCollapsed) return;
      event.clipboardData.setData("text/plain", box.manevrCopied);
      event.preventDefault();
    });
  }
  if (fatal) {
    for (const form of document.querySelectorAll(".form")) {
      form.inert = true;
      form.hidden = true;
    }
  } else {
    // The close event comes a task after the box has closed: a focus that
    // has moved on by then (the page's rehearsal of a failing press closes
    // its box at once) stays where it went.
    const back = document.activeElement;
    box.addEventListener("close", () => {
      const now = document.activeElement;
      if (now !== null && now !== document.body && !box.contains(now)) return;
      if (back && back.isConnected && typeof back.focus === "function") back.focus();
    }, {once: true});
  }
  box.showModal();
  ok.focus();
  return box.manevrMessage.length;
});
// clang-format on

// Shows in the open box `id` its whole message (kept < 0) or the message's
// middle replaced by "…", with `kept` UTF-16 units of each end or fewer:
// cut between characters as a reader sees them (the browser's grapheme
// clusters), looked for within 64 units of the cut, where the cut falls if
// none is (no half of a surrogate pair kept); flags pair their regional
// indicators from the start of their run. Tells how far the text is from
// fitting the box, which the page's style keeps within the viewport
// (FittingEndsByExcess): at most 0 where no line of it falls below the box's
// bottom, else above 0, in lines of the box, the last line counted as far as
// it is filled. The last call (`last`) shows its text and leaves the box to
// its own style, measuring nothing.
//
// A run of more marks than any script puts on one character (a field of a
// million U+0301) is never shown: the start that a box keeps ends before
// the message's first such run, the end begins after its last, and the
// message is not shown whole. The browser would otherwise lay out a
// character of that many marks, for seconds, at each measure. The runs are
// looked for from each end only as far as the ends kept reach, so that a
// long message is read no further than it is shown.
// clang-format off
EM_JS(double, ManevrShowText, (const char* id, int kept, bool last), {
  const name = UTF8ToString(id);
  const box = document.getElementById(name);
  if (!box) return -1;
  const message = document.getElementById(name + "Text");
  const text = box.manevrMessage;
  const runs = box.manevrRuns;
  if (!box.manevrRunStarts) {
    // (No backslash in this code: the build's passes over it take escapes
    // away.)
    const mark = "[" + String.fromCharCode(92) + "p{M}" + String.fromCharCode(0x200C, 0x200D) + "]";
    box.manevrRunStarts = new RegExp("(?<!" + mark + ")" + mark + "{65}", "gu");
    box.manevrRunEnd = new RegExp(mark + "*", "uy");
  }
  const runStarts = box.manevrRunStarts;
  const runEnd = box.manevrRunEnd;
  // Parts of the text, each 64 units into the one before, so that a run of
  // 65 lies whole in one of them.
  const firstRunBefore = upTo => {
    while (runs.firstStart === Infinity && runs.headScanned < upTo) {
      const from = Math.max(0, runs.headScanned - 64);
      const to = Math.min(text.length, Math.max(2 * runs.headScanned, runs.headScanned + 1024));
      runStarts.lastIndex = 0;
      const found = runStarts.exec(text.slice(from, to));
      if (found) runs.firstStart = from + found.index;
      runs.headScanned = to;
    }
    return runs.firstStart;
  };
  const lastRunAfter = downTo => {
    while (runs.lastEnd < 0 && runs.tailScanned > downTo) {
      const to = Math.min(text.length, runs.tailScanned + 64);
      const from = Math.max(0, Math.min(2 * runs.tailScanned - text.length, runs.tailScanned - 1024));
      let found = null;
      runStarts.lastIndex = 0;
      for (const run of text.slice(from, to).matchAll(runStarts)) found = run;
      if (found) {
        runEnd.lastIndex = from + found.index + found[0].length;
        runEnd.exec(text);
        runs.lastEnd = runEnd.lastIndex;
      }
      runs.tailScanned = from;
    }
    return runs.lastEnd;
  };
  const show = content => {
    if (box.manevrShown === content) return;
    message.textContent = content;
    box.manevrShown = content;
  };
  // While a text is measured, the box is as wide as it may be and its text
  // takes the width left beside the icon, so that the browser lays out each
  // text tried once, not also for its widths. A text that wraps takes that
  // width anyway, and one that does not takes one line either way; one that
  // fits the box at its own width fits it at the widest, so the whole
  // message is tried at the box's own width first (a short message is then
  // laid out once, as it is shown).
  const widen = wide => {
    if (Boolean(box.manevrWide) === wide) return;
    box.manevrWide = wide;
    box.style.width = wide ? "100%" : "";
    message.style.flex = wide ? "1 1 0" : "";
    message.style.minWidth = wide ? "0" : "";
    message.style.overflow = wide ? "hidden" : "";
    if (wide) box.manevrLimit = parseFloat(getComputedStyle(box).maxHeight) || 0;
    box.style.maxHeight = wide ? "none" : "";
  };
  // While a text is measured, the box has no greatest height and its text's
  // overflow is hidden, not scrolled: WebKit lays out a text that overflows
  // a box of bounded height whose text may scroll two or three times (the
  // scroll bars tried; 100-150 ms for 7,400 units of 'e' + U+0301 + U+0323,
  // 50 for one that fits), and again the text after it. The box's greatest
  // height is applied to the height measured instead: a box more than 2
  // pixels within it fits as it would there (it does not reach its bound,
  // nor scroll), one more than 2 beyond does not (its text would overflow
  // by more than the pixel allowed, a scroll bar only narrowing it more);
  // one nearer to the bound, or whose text overflows its width, is measured
  // as the box shows it.
  const fitting = () =>
    message.scrollHeight <= message.clientHeight + 1 && message.scrollWidth <= message.clientWidth + 1;
  // The text's excess over the box in its lines: the lines below the last
  // whole line that the box could hold at its greatest height, less what the
  // text's last line leaves free (from where its last unit ends). The sign
  // is the fit's, whatever the estimate.
  const excess = () => {
    const limit = box.manevrWide ? box.manevrLimit : parseFloat(getComputedStyle(box).maxHeight) || 0;
    const spare = limit - box.getBoundingClientRect().height;
    let fits = box.manevrWide ? spare > 2 : fitting();
    if (box.manevrWide && (Math.abs(spare) <= 2 || message.scrollWidth > message.clientWidth)) {
      message.style.overflow = "";
      box.style.maxHeight = "";
      fits = fitting();
      message.style.overflow = "hidden";
      box.style.maxHeight = "none";
    }
    let lines = fits ? -1 : 1;
    const node = message.firstChild;
    if (node && node.length > 0 && message.clientWidth > 0) {
      const range = document.createRange();
      range.setStart(node, node.length - 1);
      range.setEnd(node, node.length);
      const end = range.getBoundingClientRect();
      const area = message.getBoundingClientRect();
      if (end.height > 0) {
        const reach = getComputedStyle(message).direction === "rtl" ? area.right - end.left : end.right - area.left;
        const filled = Math.min(1, Math.max(0, reach / message.clientWidth));
        const bottom = end.bottom - area.top - message.clientTop + message.scrollTop;
        const growth = box.manevrWide ? spare : Math.max(0, spare);
        lines = filled - 1 - Math.floor((message.clientHeight + growth + 1 - bottom) / end.height);
      }
    }
    return fits ? Math.min(lines, 0) : Math.max(lines, 1e-6);
  };
  const measured = content => {
    if (last) {
      widen(false);
      show(content);
      return 0;
    }
    widen(true);
    show(content);
    return excess();
  };
  if (kept < 0) {
    if (firstRunBefore(text.length) !== Infinity) return 1;
    if (!last && !box.manevrWide) {
      show(text);
      const atItsWidth = excess();
      if (atItsWidth <= 0) return atItsWidth;
    }
    return measured(text);
  }
  const reach = 64;
  const pair = at => at > 0 && at < text.length && (text.charCodeAt(at - 1) & 0xFC00) === 0xD800 &&
                     (text.charCodeAt(at) & 0xFC00) === 0xDC00;
  const indicator = at => text.charCodeAt(at) === 0xD83C && text.charCodeAt(at + 1) >= 0xDDE6 &&
                          text.charCodeAt(at + 1) <= 0xDDFF;
  // The start of the run of regional indicators that ends at `at`, the runs
  // already walked through remembered.
  const indicatorRunStart = at => {
    let start = at;
    while (start >= 2 && indicator(start - 2)) {
      const known = box.manevrIndicatorRuns.find(run => run.start < start && start <= run.end);
      if (known) {
        start = known.start;
        break;
      }
      start -= 2;
    }
    if (start < at) box.manevrIndicatorRuns.push({start, end: at});
    return start;
  };
  // Whether every unit from `from` to `to` is a character of its own that
  // no cluster rule joins to its neighbours (printable ASCII, Latin, Greek,
  // Cyrillic and Hebrew letters, no marks): there the clusters are the
  // units, as the segmenter would find them, and the segmenter, whose first
  // use starts the browser's locale library (tens of milliseconds), is not
  // needed.
  const plain = (from, to) => {
    for (let at = from; at < to; ++at) {
      const c = text.charCodeAt(at);
      if (!((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x2FF) || (c >= 0x370 && c <= 0x482) ||
            (c >= 0x5D0 && c <= 0x5EA))) {
        return false;
      }
    }
    return true;
  };
  // The boundaries of the clusters between `from` and `to` that the part
  // cut out cannot have misplaced: its own start counts only where the text
  // starts, its end only where the text ends.
  const boundaries = (from, to) => {
    const found = [];
    if (pair(from)) from -= 1;
    if (typeof Intl === "object" && typeof Intl.Segmenter === "function" && !plain(from, to)) {
      if (!box.manevrSegmenter) box.manevrSegmenter = new Intl.Segmenter(undefined, {granularity: "grapheme"});
      const run = indicatorRunStart(from);
      const start = from - (from - run) % 4;
      for (const {index} of box.manevrSegmenter.segment(text.slice(start, to))) {
        if (index > 0 || start === 0) found.push(start + index);
      }
    } else {
      for (let at = from; at < to; ++at) {
        if (!pair(at) && (at > from || from === 0)) found.push(at);
      }
    }
    if (to === text.length) found.push(to);
    return found;
  };
  const before = at => {
    const found = boundaries(Math.max(0, at - reach), Math.min(text.length, at + 2)).filter(b => b <= at);
    return found.length ? found[found.length - 1] : pair(at) ? at - 1 : at;
  };
  const after = at => {
    const found = boundaries(Math.max(0, at - reach), Math.min(text.length, at + reach)).filter(b => b >= at);
    return found.length ? found[0] : pair(at) ? at + 1 : at;
  };
  const head = Math.min(before(Math.min(kept, text.length)), firstRunBefore(kept));
  const tail = Math.max(after(Math.max(text.length - kept, 0)), lastRunAfter(text.length - kept), head);
  return measured(text.slice(0, head) + String.fromCharCode(0x2026) + text.slice(tail));
});
// clang-format on

namespace {

std::string applicationTitle;

std::string ModulePath() {
  char path[1024] = {};
  ManevrModulePath(path, sizeof path);
  return path;
}

// Opens the box `id` over `caption` and `text`, the text elided to fit
// (FittingEndsByExcess) as the desktop's boxes elide theirs.
void OpenBox(const char* id, const std::string& caption, const std::string& text, bool fatal) {
  const std::string copied = CopiedBoxText(caption, text);
  const int length =
      ManevrOpenBox(id, caption.data(), static_cast<int>(caption.size()), kStopIconName, text.data(),
                    static_cast<int>(text.size()), copied.data(), static_cast<int>(copied.size()), fatal);
  const std::size_t kept = FittingEndsByExcess(static_cast<std::size_t>(length), [&](std::size_t ends) {
    return ManevrShowText(id, ends == kWholeMessage ? -1 : static_cast<int>(ends), false);
  });
  ManevrShowText(id, kept == kWholeMessage ? -1 : static_cast<int>(kept), true);
}

}  // namespace

void DeriveApplicationTitle() { applicationTitle = ApplicationTitle(ModulePath(), kPosixPathSeparators); }

void ShowFailure(const Exception& failure) {
  OpenBox("ErrorBox", applicationTitle, FailureBoxText(failure.Message()), false);
  ResetArithmetic();
}

void ShowFatalFailure(const std::exception& failure) {
  const std::string text = FatalBoxText(failure, ModulePath(), kPosixPathSeparators, 0);
  OpenBox("FatalBox", kFatalFailureCaption, text, true);
  // Nothing of the program runs after this: the runtime ends, and the page
  // stays as the box leaves it.
  emscripten_force_exit(1);
  std::abort();
}
