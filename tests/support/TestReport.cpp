/*
 * Turns a list of test outcomes into a GoogleTest-style XML file. writeXmlReport cuts the list
 * into runs of neighbouring outcomes of one suite, and writeSuite and writeTestCase write the
 * elements of each run. The whole text is built in memory before the file is opened.
 */
#include "support/TestReport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tembril::test {
namespace {

// Escapes text for a double-quoted attribute. A line feed has to be a character reference, because
// an XML parser turns a raw one in an attribute into a space.
std::string attribute(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "&#x0A;"; break;
            default: out += c;
        }
    }
    return out;
}

/// A test's output as character data: control characters XML does not allow become '?', and "]]>" is split.
std::string characterData(const std::string& text) {
    std::string out = "<![CDATA[";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that the bytes of UTF-8 characters, 0x80 and up, do not compare as negative
        // and get replaced by '?'.
        const auto c = static_cast<unsigned char>(text[i]);
        if (text.compare(i, 3, "]]>") == 0) {
            // Closes the section, writes the three characters as escaped text and opens a new
            // section. The index then moves past all three: two here and one in the loop header.
            out += "]]>]]&gt;<![CDATA[";
            i += 2;
        } else {
            out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : text[i];
        }
    }
    return out + "]]>";
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// The part before the first '.': "Clock.Ticks" gives "Clock".
std::string suiteOf(const TestOutcome& outcome) {
    return outcome.name.substr(0, outcome.name.find('.'));
}

int countOf(std::vector<TestOutcome>::const_iterator begin, std::vector<TestOutcome>::const_iterator end,
            TestOutcome::Result result) {
    int count = 0;
    for (auto it = begin; it != end; ++it)
        count += it->result == result;
    return count;
}

void writeTestCase(std::ostream& out, const TestOutcome& outcome) {
    const std::string suite = suiteOf(outcome);
    const bool skipped = outcome.result == TestOutcome::Result::Skipped;
    // The name attribute starts one past the suite's length, which skips the dot, so an outcome's
    // name must hold one.
    out << "    <testcase name=\"" << attribute(outcome.name.substr(suite.size() + 1)) << "\" status=\"run\" result=\""
        << (skipped ? "skipped" : "completed") << "\" time=\"" << secondsText(outcome.seconds) << "\" classname=\""
        << attribute(suite) << "\">\n";
    if (skipped) out << "      <skipped message=\"\"/>\n";
    if (outcome.result == TestOutcome::Result::Failed)
        out << "      <failure message=\"" << attribute(outcome.how) << "\" type=\"\">" << characterData(outcome.output)
            << "</failure>\n";
    out << "    </testcase>\n";
}

// The range must not be empty, since the suite's name comes from its first outcome.
void writeSuite(std::ostream& out, std::vector<TestOutcome>::const_iterator begin,
                std::vector<TestOutcome>::const_iterator end) {
    double seconds = 0;
    for (auto it = begin; it != end; ++it)
        seconds += it->seconds;
    out << "  <testsuite name=\"" << attribute(suiteOf(*begin)) << "\" tests=\"" << (end - begin) << "\" failures=\""
        << countOf(begin, end, TestOutcome::Result::Failed) << "\" disabled=\"0\" skipped=\""
        << countOf(begin, end, TestOutcome::Result::Skipped) << "\" errors=\"0\" time=\"" << secondsText(seconds)
        << "\">\n";
    for (auto it = begin; it != end; ++it)
        writeTestCase(out, *it);
    out << "  </testsuite>\n";
}

}  // namespace

bool writeXmlReport(const std::string& path, const std::vector<TestOutcome>& outcomes, double seconds) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"" << outcomes.size() << "\" failures=\""
        << countOf(outcomes.begin(), outcomes.end(), TestOutcome::Result::Failed)
        << "\" disabled=\"0\" errors=\"0\" time=\"" << secondsText(seconds) << "\" name=\"AllTests\">\n";
    // Only neighbours are grouped: outcomes in the order A.x, A.y, B.z give two suites, but A.x,
    // B.z, A.y would give three. The caller therefore keeps the tests of a suite together.
    for (auto begin = outcomes.begin(); begin != outcomes.end();) {
        auto end = begin;
        while (end != outcomes.end() && suiteOf(*end) == suiteOf(*begin))
            ++end;
        writeSuite(out, begin, end);
        begin = end;
    }
    out << "</testsuites>\n";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // A failed open or write leaves the stream in a failed state, so this one check after the
    // flush covers both.
    return static_cast<bool>(file.flush());
}

}  // namespace tembril::test
