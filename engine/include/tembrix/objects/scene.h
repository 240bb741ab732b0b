#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class Sprite;

class GameObject {
  public:
    std::shared_ptr<Sprite> sprite;
    std::string name;
    std::array<float, 2> position{0, 0};
    std::array<float, 2> scale{1, 1};
    bool visible = true; // a hidden object is neither updated nor drawn

    void Render();
};

// A named collection of sprite objects; the engine updates and draws the first scene.
class Scene {
  public:
    std::string name;
    std::unordered_map<std::string, std::shared_ptr<GameObject>> objects;

    explicit Scene(std::string name) : name(std::move(name)) {}
    void CreateObject(const std::string& objectName, std::array<float, 2> position,
                      std::array<float, 2> scale, const std::string& imagePath);
    std::shared_ptr<GameObject> GetObject(const std::string& objectName) const;
    void Update();
    void Render();
    // What the scene draws (the objects shown, where and how large), folded into
    // `signature`: the same signature draws the same pixels.
    uint64_t Signature(uint64_t signature) const;
};
