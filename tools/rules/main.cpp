// charmwalk-rules: prints the rules of play (rules/) as JSON, for the build's Python scripts (the
// templates' generator, the font subset), so that they read the game's figures instead of keeping
// their own. `charmwalk-rules --json` prints the table; the build writes it to rules.json.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/Crossing.h"
#include "rules/Finish.h"
#include "rules/GateOperation.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Number(double v) {
  // The shortest text that reads back as the same double.
  char buf[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string Json() {
  using namespace cw::rules;
  std::string out = "{\n  \"gate_operations\": [\n";
  bool first = true;
  for (const GateOperation& op : GateOperations()) {
    std::string typed;
    for (std::string_view t : op.typed)
      if (!t.empty()) typed += (typed.empty() ? "" : ", ") + Quoted(t);
    out += std::string(first ? "" : ",\n") + "    {\"value\": " + std::to_string(static_cast<int>(op.type)) +
           ", \"name\": " + Quoted(op.name) + ", \"word\": " + Quoted(op.word) + ", \"sign\": " + Quoted(op.sign) +
           ", \"typed\": [" + typed + "], \"loss\": " + (op.loss ? "true" : "false") +
           ", \"operand\": [" + std::to_string(op.minOperand) + ", " + std::to_string(op.maxOperand) + "]" +
           ", \"undefined_operand\": " + (op.undefinedOperand ? std::to_string(*op.undefinedOperand) : "null") + "}";
    first = false;
  }
  out += "\n  ],\n";
  out += "  \"column_step\": " + Number(Crossing::kColumnStep) + ",\n";
  out += "  \"stair_first_step\": " + Number(Finish::kFirstStep) + ",\n";
  out += "  \"stair_step\": " + Number(Finish::kStep) + ",\n";
  out += "  \"alone_walk\": " + Number(Finish::kAloneWalk) + "\n}\n";
  return out;
}

}  // namespace

constexpr const char* kUsage = "usage: charmwalk-rules --json [FILE]   the rules of play as JSON, on stdout or into FILE\n";

int main(int argc, char** argv) {
  const std::string_view arg = argc >= 2 ? argv[1] : "";
  if (arg == "--help" && argc == 2) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arg != "--json" || argc > 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string json = Json();
  if (argc == 2) return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0 ? 0 : 1;
  // Whole or not at all: a build stopped midway leaves no half a file for the scripts.
  const std::string file = argv[2], part = file + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wb");
  bool ok = out && std::fwrite(json.data(), 1, json.size(), out) == json.size();
  if (out) ok = std::fclose(out) == 0 && ok;
  ok = ok && std::rename(part.c_str(), file.c_str()) == 0;
  if (!ok) {
    std::fprintf(stderr, "charmwalk-rules: cannot write %s\n", file.c_str());
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
