#pragma once

// A receiver for tests: records every question as "A|L|V name x y" and answers from a script per
// operation, true once the script has run out.

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <spieltafel/verschiebbar.h>

namespace spieltafel::test {

class Aufzeichner : public MausInterface {
public:
    std::vector<std::string> fragen;
    std::map<char, std::deque<bool>> antworten;  // 'A'ngeklickt, 'L'osgelassen, 'V'erschoben

    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return frage('A', n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return frage('L', n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return frage('V', n, x, y);
    }

private:
    bool frage(char op, const std::string& n, std::int64_t x, std::int64_t y) {
        std::ostringstream s;
        s << op << ' ' << n << ' ' << x << ' ' << y;
        fragen.push_back(s.str());
        auto& skript = antworten[op];
        if (skript.empty()) {
            return true;
        }
        const bool a = skript.front();
        skript.pop_front();
        return a;
    }
};

}  // namespace spieltafel::test
