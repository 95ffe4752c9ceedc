#include "test_run.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "console_io.h"
#include "search_path.h"
#include "testing.h"

namespace lisp {
namespace {

struct TestResult {
  std::string file, suite, name;
  bool passed = true;
  std::string message, where;
  double seconds = 0;
};

// A TAP line of one result; a failure's message and place follow as a
// YAML block, as TAP 13 readers show them.
void printTap(const TestResult& result, std::size_t number) {
  std::string line = (result.passed ? "ok " : "not ok ") + std::to_string(number) + " - " + result.file + ": " +
                     result.suite + ": " + result.name + "\n";
  if (!result.passed) {
    std::string quoted;
    for (char c : result.message) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    line += "  ---\n  message: \"" + quoted + "\"\n";
    if (!result.where.empty()) line += "  at: \"" + result.where + "\"\n";
    line += "  ...\n";
  }
  out().freshLine();
  out().write(line);
  out().flush();
}

std::string xmlText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\n': escaped += "&#10;"; break;
      default:
        // Control characters have no place in XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') escaped += '?';
        else escaped += c;
    }
  }
  return escaped;
}

// A case that an assertion failed is a failure; one that another error
// ended, an error, as JUnit readers tell them apart.
bool assertionFailed(const TestResult& result) { return result.message.rfind("assertion failed", 0) == 0; }

// One <testsuite> a file, as CI servers group JUnit reports.
bool writeJUnit(const std::string& path, const std::vector<TestResult>& results) {
  std::string body;
  std::size_t failures = 0, errors = 0;
  for (std::size_t i = 0; i < results.size();) {
    std::size_t end = i, failed = 0, erred = 0;
    double seconds = 0;
    std::string cases;
    for (; end < results.size() && results[end].file == results[i].file; ++end) {
      const TestResult& result = results[end];
      seconds += result.seconds;
      cases += "    <testcase classname=\"" + xmlText(result.suite) + "\" name=\"" + xmlText(result.name) +
               "\" time=\"" + std::to_string(result.seconds) + "\"";
      if (result.passed) {
        cases += "/>\n";
        continue;
      }
      const char* element = assertionFailed(result) ? "failure" : "error";
      ++(assertionFailed(result) ? failed : erred);
      cases += ">\n      <" + std::string(element) + " message=\"" + xmlText(result.message) + "\">" +
               xmlText(result.where.empty() ? result.message : result.where + ": " + result.message) + "</" + element +
               ">\n    </testcase>\n";
    }
    body += "  <testsuite name=\"" + xmlText(results[i].file) + "\" tests=\"" + std::to_string(end - i) +
            "\" failures=\"" + std::to_string(failed) + "\" errors=\"" + std::to_string(erred) + "\" time=\"" +
            std::to_string(seconds) + "\">\n" + cases + "  </testsuite>\n";
    failures += failed;
    errors += erred;
    i = end;
  }
  std::ofstream file(path, std::ios::binary);
  file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"" << results.size() << "\" failures=\""
       << failures << "\" errors=\"" << errors << "\">\n"
       << body << "</testsuites>\n";
  file.close();
  return static_cast<bool>(file);
}

std::string suiteOf(const std::string& file) {
  std::size_t slash = file.find_last_of("/\\");
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

bool runTestFiles(Interpreter& interpreter, const std::vector<TestFile>& files, const std::string& junitPath) {
  std::vector<TestResult> results;
  out().write("TAP version 13\n");
  auto record = [&results](TestResult result) {
    results.push_back(std::move(result));
    printTap(results.back(), results.size());
  };
  for (const TestFile& file : files) {
    startTestFile(suiteOf(file.name));
    setScriptFolder(file.folder);
    // A file that stops on an error is a failed test of its own: its
    // tests may be missing.
    if (!interpreter.runScript(file.text, file.name))
      record(TestResult{file.name, suiteOf(file.name), "(the file)", false, "the file stopped on an error", ""});
    for (const TestCase& test : takeTestCases()) {
      TestResult result{file.name, test.suite, test.name, true, "", "", 0};
      auto start = std::chrono::steady_clock::now();
      result.passed = interpreter.runTest(test.function, result.message, result.where);
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      record(result);
    }
  }
  std::size_t failed = 0;
  for (const TestResult& result : results) failed += result.passed ? 0 : 1;
  out().freshLine();
  out().write("1.." + std::to_string(results.size()) + "\n# " + std::to_string(results.size() - failed) + " passed, " +
              std::to_string(failed) + " failed\n");
  out().flush();
  if (!junitPath.empty() && !writeJUnit(junitPath, results)) {
    std::fprintf(stderr, "zqhost: %s: the report cannot be written\n", junitPath.c_str());
    return false;
  }
  return failed == 0;
}

}  // namespace lisp
