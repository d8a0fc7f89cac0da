/// The line game's saved record: best results, counters, the adaptive next-line pair, start-up switches and
/// the whole game in progress, as one JSON object under the settings entry "tbril_v1".
#pragma once

#include <array>
#include <vector>

#include "util/GB_UserDefault.h"

struct CellRef;

class GameData : public GB_UserDefault {
public:
    static GameData* SharedData();

    virtual int getDiamond() { return diamonds; }
    virtual void setDiamond(int value) { diamonds = value; }
    virtual bool getNewbie() { return newbie; }
    virtual void setNewbie(bool value) { newbie = value; }
    virtual bool getInTutorial() { return inTutorial; }
    virtual void setInTutorial(bool value) { inTutorial = value; }
    virtual int getItem1() { return items[0]; }
    virtual void setItem1(int value) { items[0] = value; }
    virtual int getItem2() { return items[1]; }
    virtual void setItem2(int value) { items[1] = value; }
    virtual int getItem3() { return items[2]; }
    virtual void setItem3(int value) { items[2] = value; }

    /// The app goes to the background: the record is written.
    void toBackground() override { saveFile(); }

    void readFile();
    /// Takes over the older version's save file and settings; true when it found them. Deleting them is left
    /// to `readFile`, after the record is saved.
    bool readOldData();
    void saveFile();
    /// "b3" := one [colour, column, row, width] per block.
    void serializeRefs(const std::vector<CellRef*>& blocks);
    /// The saved blocks as records with colour, x, y and width; entries of fewer than four ints are skipped.
    std::vector<CellRef> restoreRefs() const;
    bool hasRestoredRef() const { return !savedBlocks.empty(); }
    /// "b4" above 5, a multiple of 8, and the rating view not answered in this run.
    bool needShowRate() const { return finishedGames > 5 && finishedGames % 8 == 0 && !rated; }

    // Fields, by their stored keys (the spelling of the keys must stay).
    int diamonds = 0;                           // a1
    bool newbie = true;                         // a3
    std::array<int, 3> items{2, 2, 2};          // a4 a5 a6
    bool inTutorial = true;                     // a7
    int bestScore = 0;                          // a8
    bool reviveLeft = true;                     // a9
    int currentMoves = 0;                       // b1
    int bestMoves = 0;                          // b2
    std::vector<std::vector<int>> savedBlocks;  // b3
    int finishedGames = 1;                      // b4
    std::array<int, 8> nextLine{};              // b6
    int jigsawCount = 0;                        // b7
    int starCount = 0;                          // b8
    int playGroup = 0;                          // b9
    int unusedC0 = 0;                           // c0
    int jigsawUnlock = 0;                       // c1
    int bestScoreChecked = 0;                   // c2
    int score2 = 0;                             // c3
    int score1 = 0;                             // c4
    std::vector<int> comboCounts;               // c5
    int unusedC6 = 0;                           // c6
    int lastGameMoves = 0;                      // c7
    int targetOffset = 32;                      // c8
    int scoreDivisor = 400;                     // c9
    int secondsPlayed = 0;                      // d0
    int engineStarts = 0;                       // d1
    int privacyTicked = 1;                      // d2
    bool rated = false;                         // never stored
    std::vector<std::array<int, 4>> oldBlocks;  // colour, column, row, width of the older version's save

    GameData();
};
