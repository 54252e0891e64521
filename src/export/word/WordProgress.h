// The Word export's bar reckoned from its work, in beats: one at the start, two for each block of
// label lines (its lines written, then the block ended), and for the document phase the beats of
// the Word layer, which beats once for each paragraph it reads in or writes out. The bar's range
// is 16-bit, so the beats are scaled onto at most 65,535 positions and the bar is stepped one
// position at a time: it rises evenly and ends at its top.
#pragma once

#include <cstdint>

class ProgressWindow;

// The beats the document phase is reckoned at, before its lines are known.
struct WordDocumentShare {
    uint64_t insert = 0; // the data file's paragraphs read into the document
    uint64_t layOut = 0; // the data part's font, the end mark, an append
    uint64_t save = 0;   // the paragraphs written out and read back, the package compressed
    uint64_t Total() const { return insert + layOut + save; }
};

// A document of `lines` paragraphs: what its three steps beat, as the Word layer beats them.
WordDocumentShare ReckonDocumentShare(uint64_t lines);

class WordProgress {
public:
    static constexpr uint64_t MaxBarHigh = 65535;

    // Null: nothing is shown, every call is accepted.
    explicit WordProgress(ProgressWindow* window) : window_(window) {}

    // The beats of the whole run: sets the bar's range (step 1) and takes the start's beat.
    void Plan(uint64_t beats);
    // `beats` more done, never past the planned end.
    void Advance(uint64_t beats = 1);
    // At least `beats` done from the start.
    void AdvanceTo(uint64_t beats);
    uint64_t Done() const { return done_; }
    uint64_t Planned() const { return planned_; }

private:
    ProgressWindow* window_;
    uint64_t planned_ = 0;
    uint64_t done_ = 0;
    uint64_t high_ = 0;
    uint64_t shown_ = 0;
};

// While one lives, the beats of the work below move `progress` from `from` across a segment of
// `length` beats planned, at `length / expected` of a planned beat each (the segment's real beats
// are known only once the data file is written); past the segment's end they only beat on. One
// lives at a time.
class BeatsAdvance {
public:
    BeatsAdvance(WordProgress& progress, uint64_t from, uint64_t length, uint64_t expected);
    ~BeatsAdvance();
    BeatsAdvance(const BeatsAdvance&) = delete;
    BeatsAdvance& operator=(const BeatsAdvance&) = delete;

private:
    static void OnBeat();
    void Beat();

    WordProgress& progress_;
    uint64_t from_;
    uint64_t length_;
    uint64_t expected_;
    uint64_t seen_ = 0;
    bool stepping_ = false;
    void (*previous_)();
};
