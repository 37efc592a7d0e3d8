// Gallery: a stage for looking at the characters. Every character template under
// Resources/Characters is built on a slab of road in the game's light and sky, and the gallery
// walks through items in turn: each item is a character, one of its outfits and one state of its
// controller, played for the clip's length or two seconds, whichever is longer (loops repeat).
// Labels at the top name the character, the outfit and the clip. Right, Space or a tap skip to
// the next item, Left goes back, Down and Up move to the next and previous character.
//
// A round of the gallery is kept to a few minutes: the player's outfit 0 plays every state, her
// other outfits the walks and flying kisses (states whose names hold "走" or "飞吻"); a character
// whose controllers an earlier character has already played in full (Man2 after Man) plays only
// its walks and idles. Every other combination is still an item that --gallery-item can start
// at, and Options::everything puts all of them in the round. Templates that other character
// templates use as parts (the couple's man and woman) are shown within those.
//
// Assets that are missing or refused are logged and skipped; with no character at all a
// placeholder figure made of primitives stands on the stage, so the gallery always runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"

namespace engine {
class Animator;
class Camera;
class Text;
}  // namespace engine

namespace cw {

class Gallery : public engine::Component {
 public:
  enum class View { Front, Back, Side, Turntable };

  struct Options {
    std::string startItem;  // "Character[:outfit[:state]]"; empty: the first item
    View view = View::Front;
    bool everything = false;  // every item in the round (see above)
  };

  // One thing the gallery shows.
  struct Item {
    int character = 0;      // index into characterNames()
    int outfit = -1;        // "Cloth<outfit>"; -1 for a character without outfits
    std::string state;      // controller state; empty when the character has no animator
    float duration = 2.0f;  // seconds it plays
    bool inRound = true;    // shown in turn; else only when asked for
  };

  static constexpr float kMinimumItemSeconds = 2.0f;

  // Builds the stage, every character and the labels in the running engine and shows the start
  // item. Null with error when the start item names nothing the gallery has.
  static Gallery* Create(const Options& options, std::string& error);
  // Parses front/back/side/turntable.
  static bool ParseView(std::string_view text, View& out);
  // The character templates under <resources>/Characters that are not parts of another one, in
  // the order the game meets them: Player, the men, the couple, the queen, her entourage, others.
  static std::vector<std::string> CharacterTemplateNames();

  // Every item, in the round or not.
  const std::vector<Item>& items() const { return items_; }
  // The items of the round, in order.
  std::vector<const Item*> round() const;
  const std::vector<std::string>& characterNames() const { return names_; }
  int currentIndex() const { return current_; }
  const Item& currentItem() const { return items_[current_]; }
  // The root object of a character (by index into characterNames()), or null.
  engine::GameObject* characterRoot(int character) const { return characters_[character].root.Get(); }
  // "Player:3:跳舞"; "Queen:-:idle" for a character without outfits.
  std::string ItemName(const Item& item) const;
  // The first item a name matches ("Player", "Player:3", "Player:3:跳舞", "Queen:-:idle"), or -1.
  int Find(std::string_view itemName) const;
  // Shows an item from the start of its state.
  void Show(int index);
  // The item of the round after the current one.
  int NextInRound() const { return StepInRound(1, false); }
  // The item of the round `steps` items (or, byCharacter, characters: their first item) on from
  // the current one; negative steps go back.
  int StepInRound(int steps, bool byCharacter) const;

  void Update() override;

 private:
  struct Character {
    std::string name;
    engine::ObjectRef<engine::GameObject> root;
    std::vector<engine::ObjectRef<engine::Animator>> animators;
    std::vector<engine::ObjectRef<engine::GameObject>> outfits;  // by outfit index; null where missing
    engine::Vector3 size{1.2f, 3.0f, 1.0f};  // rest-pose extent, for framing
  };

  void BuildStage();
  void BuildLabels();
  void BuildCharacters();
  bool AddCharacter(const std::string& name);
  void AddPlaceholder();
  void AddItems(int characterIndex, std::vector<std::string>& controllersShown);
  float StateSeconds(const Character& c, const std::string& state) const;
  void FrameCamera(const Character& c);
  void RefreshLabels();

  View view_ = View::Front;
  bool everything_ = false;
  std::vector<std::string> names_;
  std::vector<Character> characters_;
  std::vector<Item> items_;
  int current_ = 0;
  float elapsed_ = 0;
  float turn_ = 0;
  engine::ObjectRef<engine::Camera> camera_;
  engine::ObjectRef<engine::Text> title_, clip_, detail_;
};

}  // namespace cw
