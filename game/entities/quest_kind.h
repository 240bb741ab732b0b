#pragma once
// The kinds of quest a person may ask of the player. Files store a kind as its
// number; a number no kind has is reported by the reader, never taken for another.

#include <cstdint>

enum class QuestKind : int32_t {
    Find = 0, // find an item the person wants
    Kill = 1, // kill a creature of some kind
};

constexpr int32_t QuestKindCode(QuestKind kind) {
    return static_cast<int32_t>(kind);
}

// The kind a number read from a file stands for; false (kind untouched) for a number
// no kind has.
inline bool QuestKindFromCode(int32_t code, QuestKind& kind) {
    switch (code) {
    case QuestKindCode(QuestKind::Find): kind = QuestKind::Find; return true;
    case QuestKindCode(QuestKind::Kill): kind = QuestKind::Kill; return true;
    default: return false;
    }
}
