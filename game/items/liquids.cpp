/*
 * Maps liquid codes to names, adjectives and colours through switches that keep no state. Only
 * Fire and Strange use the random source, one draw per colour lookup, so other liquids leave its
 * sequence untouched. Codes without a case fall to the defaults: empty text or white.
 */
#include "items/liquids.h"
#include "random.h"

std::string LiquidName(int liquid) {
    switch (liquid) {
    case LiquidKind::Water: return "Water";
    case LiquidKind::Blood: return "Blood";
    case LiquidKind::Fire: return "Fire";
    case LiquidKind::Guts: return "Guts";
    case LiquidKind::Mud: return "Mud";
    case LiquidKind::Snow: return "Snow";
    case LiquidKind::Strange: return "Strange Liquid";
    default: return "";
    }
}

std::string CoveringName(int liquid) {
    switch (liquid) {
    case LiquidKind::Water: return "Wet";
    case LiquidKind::Blood: return "Bloody";
    case LiquidKind::Fire: return "Burning";
    // Guts share the adjective of Blood, so an item's display name does not tell the two apart.
    case LiquidKind::Guts: return "Bloody";
    case LiquidKind::Mud: return "Muddy";
    case LiquidKind::Snow: return "Snow-Covered";
    case LiquidKind::Strange: return "Strange";
    default: return "";
    }
}

Rgba FireColor(const RandomDraw& draw) {
    // Remainders 3 and 4 both reach the default, so its red-orange comes up about twice as often
    // as each of the other three.
    switch (PositiveMod(draw(), 5)) {
    case 0: return {1.0f, 0.65f, 0.0f, 1.0f};
    case 1: return {1.0f, 0.15f, 0.0f, 1.0f};
    case 2: return {1.0f, 1.0f, 0.0f, 1.0f};
    default: return {1.0f, 0.35f, 0.0f, 1.0f};
    }
}

Rgba LiquidColor(int liquid, const RandomDraw& draw) {
    switch (liquid) {
    case LiquidKind::Water: return {0.0f, 0.6f, 1.0f, 1.0f};
    case LiquidKind::Blood: return {1.0f, 0.15f, 0.0f, 1.0f};
    case LiquidKind::Fire: return FireColor(draw);
    case LiquidKind::Guts: return {0.65f, 0.1f, 0.0f, 1.0f};
    case LiquidKind::Mud: return {0.6f, 0.4f, 0.3f, 1.0f};
    case LiquidKind::Snow: return {0.85f, 0.85f, 0.85f, 1.0f};
    case LiquidKind::Strange:
        // As with fire, 3 and 4 share the default, which favours yellow.
        switch (PositiveMod(draw(), 5)) {
        case 0: return {1.0f, 0.0f, 0.0f, 1.0f};
        case 1: return {0.0f, 1.0f, 0.0f, 1.0f};
        case 2: return {0.0f, 0.0f, 1.0f, 1.0f};
        default: return {1.0f, 1.0f, 0.0f, 1.0f};
        }
    default: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}
