/// The candidate-line table "lll2.txt": every arrangement of the line types, with for each the rows one slide
/// can make of it and the candidates that would clear under it. Built once, on the main thread, before any
/// rating worker starts, and never changed afterwards.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct LineData {
    int number = 0;
    std::string text;  // widths and empty cells, left to right
    std::string type;  // widths in descending order, then the zeros
    int value = 0;
    std::array<int, 8> ids{};
    std::vector<int> firstList;
    std::vector<int> secondList;

    /// Parses one file line; false when it is damaged (too few fields, or a text that is not 8 cells of 0-4).
    static bool create(const std::string& line, LineData& out);
    std::string dump() const;
};

class S1_LineData {
public:
    static constexpr int kBuckets = 8;

    /// Reads "lll2.txt" from the bundle; a missing or damaged file gives an empty table.
    void initAllData();
    /// Fills the table from file text; a damaged line empties it (skipping would shift record numbers).
    bool loadFromText(const std::string& text);

    /// Whether the candidate, under a row written as line text, clears at once: the row's blocks that sit
    /// wholly over the candidate's empty cells fall in, and all eight cells are filled.
    static bool canCrash(const std::string& rowText, const std::string& candidateText);
    /// The widths of the runs of equal non-zero ids, without the empty cells.
    static std::string getLineStr(const std::array<int, 8>& ids);
    /// Whether the type is one the rating workers rate.
    static bool isWorkerType(const std::string& type);

    const LineData* record(int number) const;
    /// The record number of a line text, -1 when absent.
    int findLine(const std::string& text) const;
    const std::vector<int>* recordsOfType(const std::string& type) const;
    const std::vector<std::string>& bucket(int index) const;
    int bucketedCount() const { return _bucketedCount; }
    size_t size() const { return _records.size(); }

private:
    void clear();

    int _bucketedCount = 0;
    std::vector<LineData> _records;
    std::vector<int> _recordAt;  // file line number to position in _records, -1 for an empty line
    std::map<std::string, int> _lineIndex;
    std::map<std::string, std::vector<int>> _typeIndex;
    std::array<std::vector<std::string>, kBuckets> _buckets;
};
