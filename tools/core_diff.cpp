// Runs core_cases on both backends with the same arguments and compares the
// outcomes case by case.
//
//   core_diff <core_cases_x87> <core_cases_soft> [--show K] [core_cases arguments...]
//
// Reports, per kind of case, how many outcomes each failure kind has, how
// many cases agree exactly, how many differ only in result bits that no
// count shows (the last place of a sine or of 2^x - 1, where the software
// rounds correctly and the x87 not always), and how many differ in a count or
// a failure kind. Exit status 1 when any count or failure kind differs.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Case {
  std::string head;    // "T 12 <inputs>" or "P 3 <text>"
  std::string kind;    // "ok" or a failure's class name
  std::string counts;  // what is shown
  std::string bits;    // everything else
};

Case Split(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find(" | ", start);
    if (bar == std::string::npos) {
      parts.push_back(line.substr(start));
      break;
    }
    parts.push_back(line.substr(start, bar - start));
    start = bar + 3;
  }
  Case c;
  c.head = parts[0];
  c.kind = parts.size() > 1 ? parts[1] : "";
  c.counts = parts.size() > 2 ? parts[2] : "";
  c.bits = parts.size() > 3 ? parts[3] : "";
  return c;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool ReadLine(FILE* f, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
  return c != EOF || !line.empty();
}

struct Tally {
  long cases = 0, same = 0, bitsOnly = 0, shownDiffer = 0;
  std::map<std::string, long> kinds;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: core_diff <core_cases_x87> <core_cases_soft> [--show K] [arguments...]\n");
    return 2;
  }
  int show = 10;
  std::string arguments;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--show" && i + 1 < argc) {
      show = std::atoi(argv[++i]);
      continue;
    }
    arguments += " " + Quote(argv[i]);
  }
  FILE* hard = popen((Quote(argv[1]) + arguments).c_str(), "r");
  FILE* soft = popen((Quote(argv[2]) + arguments).c_str(), "r");
  if (hard == nullptr || soft == nullptr) {
    std::perror("core_diff");
    return 2;
  }
  std::map<char, Tally> tallies;
  int shown = 0;
  std::string a, b;
  while (true) {
    const bool moreA = ReadLine(hard, a);
    const bool moreB = ReadLine(soft, b);
    if (!moreA && !moreB) break;
    if (moreA != moreB) {
      std::printf("the outputs differ in length\n");
      return 1;
    }
    const Case x = Split(a), y = Split(b);
    if (x.head != y.head) {
      std::printf("the inputs differ:\n  %s\n  %s\n", a.c_str(), b.c_str());
      return 1;
    }
    Tally& t = tallies[a[0]];
    ++t.cases;
    ++t.kinds[x.kind];
    if (a == b) {
      ++t.same;
      continue;
    }
    const bool shownSame = x.kind == y.kind && x.counts == y.counts;
    ++(shownSame ? t.bitsOnly : t.shownDiffer);
    if (shown++ < show) std::printf("%s:\n  x87  %s\n  soft %s\n", shownSame ? "bits" : "SHOWN", a.c_str(), b.c_str());
  }
  const int statusA = pclose(hard), statusB = pclose(soft);
  if (statusA != 0 || statusB != 0) {
    std::printf("core_cases failed (%d, %d)\n", statusA, statusB);
    return 2;
  }
  long shownDiffer = 0;
  for (const auto& [letter, t] : tallies) {
    std::printf(
        "%s: %ld cases, %ld identical, %ld differ only in unshown bits, %ld differ in a count or failure kind\n",
        letter == 'T' ? "ComputeTransfer" : "ParseFixed4", t.cases, t.same, t.bitsOnly, t.shownDiffer);
    for (const auto& [kind, n] : t.kinds) std::printf("  %-13s %ld\n", kind.c_str(), n);
    shownDiffer += t.shownDiffer;
  }
  return shownDiffer == 0 ? 0 : 1;
}
