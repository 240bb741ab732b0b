/*
 * Holds named objects and drives their sprites. Update hands the position and scale of visible
 * objects to their sprites, Render draws those sprites, and Signature folds what would be drawn
 * into a running number, so that an unchanged picture can be recognised. Update has to come before
 * the other two for a move to count.
 */
#include "tembrix/objects/scene.h"

#include "tembrix/core/log.h"
#include "tembrix/core/picture_signature.h"
#include "tembrix/graphics/sprite.h"

void GameObject::Render() {
    if (visible && sprite) sprite->Render();
}

void Scene::CreateObject(const std::string& objectName, std::array<float, 2> position,
                         std::array<float, 2> scale, const std::string& imagePath) {
    auto object = std::make_shared<GameObject>();
    object->name = objectName;
    object->position = position;
    object->scale = scale;
    object->sprite = std::make_shared<Sprite>(position, scale, imagePath);
    // An existing object of the same name stays; the new one is discarded.
    objects.emplace(objectName, object);
    LOG("Succesfully created object " + objectName, kLogGreen);
}

std::shared_ptr<GameObject> Scene::GetObject(const std::string& objectName) const {
    try {
        auto it = objects.find(objectName);
        if (it != objects.end()) return it->second;
    } catch (...) {
    }
    return nullptr;
}

void Scene::Update() {
    for (auto& [key, object] : objects) {
        // A hidden object's sprite is not told of moves; it catches up at the first Update after
        // the object is shown again.
        if (object->visible && object->sprite)
            object->sprite->Update(object->position, object->scale);
    }
}

void Scene::Render() {
    for (auto& [key, object] : objects) object->Render();
}

uint64_t Scene::Signature(uint64_t signature) const {
    for (const auto& [key, object] : objects) {
        const bool drawn = object->visible && object->sprite && object->sprite->valid;
        // Mixed in for undrawn objects too, so that hiding or showing one changes the result.
        signature = MixSignature(signature, &drawn, sizeof drawn);
        if (!drawn) continue;
        const Sprite& sprite = *object->sprite;
        // The texture counts by its address, not by its pixels.
        const void* texture = sprite.texture.get();
        signature = MixSignature(signature, key.data(), key.size());
        signature = MixSignature(signature, sprite.position.data(), sizeof sprite.position);
        signature = MixSignature(signature, sprite.scale.data(), sizeof sprite.scale);
        signature = MixSignature(signature, &texture, sizeof texture);
    }
    return signature;
}
