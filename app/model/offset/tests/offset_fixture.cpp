/*
 * Parses a fixture text line by line into named paths and a list of cases. State carries over
 * between lines: points gather in one figure's path, `end` adds that to the shape's path, and
 * `endshape` stores the shape under its name. A case is read whole from its own line and names its
 * shape by a string that is not looked up here. The first fault ends the reading and fails the
 * test with file and line; the caller still gets what was read before it.
 */
#include "offset_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace offset_test {

namespace {

std::string DataPath(const std::string& file) { return std::string(QM_SOURCE_DIR) + "/app/model/offset/tests/data/" + file; }

// Only `d` comes through here. Text that does not start with a number makes stof throw, which
// ReadFixture reports with its line.
float ParseFloat(const std::string& text)
{
    if (text == "nan")
        return NAN;
    if (text == "inf")
        return INFINITY;
    return std::stof(text);
}

void ReadCase(std::istringstream& words, OffsetCase& c)
{
    words >> c.name;
    std::string item;
    while (words >> item) {
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("expected key=value: " + item);
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "shape")
            c.shape = value;
        else if (key == "kind")
            c.kind = std::stoi(value);
        else if (key == "corner")
            c.corner = std::stoi(value);
        else if (key == "d")
            c.distance = ParseFloat(value);
        else if (key == "tol")
            c.tolerance = std::stod(value);
        else if (key == "count")
            c.count = std::stoi(value);
        else if (key == "orient") {
            // The list starts out holding "same"; without clearing it, `orient=same,other` would
            // give three words instead of two.
            c.orient.clear();
            std::istringstream list(value);
            for (std::string word; std::getline(list, word, ',');)
                c.orient.push_back(word);
        }
        else if (key == "oracle")
            c.oracle = value == "yes";
        else if (key == "fragments")
            c.fragments = std::stoi(value);
        else if (key == "area")
            c.areaTolerance = std::stod(value);
        else
            throw std::runtime_error("unknown key " + key);
    }
}

} // namespace

Fixture ReadFixture(const std::string& file)
{
    Fixture fixture;
    std::ifstream in(DataPath(file));
    EXPECT_TRUE(in) << DataPath(file);
    std::string line, shapeName;
    qm::Path path, figurePath;
    std::vector<qm::PointF> figure;
    bool closed = false, inFigure = false;
    int lineNo = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            // Cutting the comment off first lets a case carry a note on its own line; a line that
            // is all comment has no word left and is skipped.
            if (const auto hash = line.find('#'); hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::string head;
            if (!(words >> head))
                continue;
            if (head == "shape") {
                words >> shapeName;
                path = qm::Path();
            } else if (head == "endshape") {
                fixture.shapes[shapeName] = path;
            } else if (head == "figure") {
                std::string kind;
                words >> kind;
                closed = kind == "closed";
                inFigure = true;
                figure.clear();
                figurePath = qm::Path();
            } else if (head == "c") {
                qm::PointF p[3];
                for (qm::PointF& q : p)
                    words >> q.x >> q.y;
                // A cubic starts at the last point, so it cannot open a figure. One stream check
                // covers all six numbers, as a failed read leaves the stream failed.
                if (!words || figure.empty())
                    throw std::runtime_error("bad cubic");
                figurePath.AddBezier(figure.back(), p[0], p[1], p[2]);
                figure.push_back(p[2]);
            } else if (head == "end") {
                // A second `end` in a row would add the same figure twice.
                if (!inFigure)
                    throw std::runtime_error("end outside a figure");
                if (closed)
                    figurePath.CloseFigure();
                path.AddPath(figurePath, false);
                inFigure = false;
            } else if (head == "case") {
                OffsetCase c;
                ReadCase(words, c);
                fixture.cases.push_back(c);
            } else {
                // Any word not known above is taken for an x, so a misspelt keyword ends in stof
                // throwing.
                qm::PointF p{std::stof(head), 0};
                words >> p.y;
                if (!words)
                    throw std::runtime_error("bad point");
                if (figure.empty())
                    figurePath.AddLines({&p, 1});
                else
                    figurePath.AddLine(figure.back().x, figure.back().y, p.x, p.y);
                figure.push_back(p);
            }
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << file << ":" << lineNo << ": " << e.what();
    }
    return fixture;
}

} // namespace offset_test
