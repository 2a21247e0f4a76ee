#pragma once
// Animation state machines as data (resources/Animators/<Name>.json):
//
//   {"name": "Farmer",
//    "parameters": [{"name": "action", "type": "Trigger"}, {"name": "velocity", "type": "Float"}, ...],
//    "layers": [{"name": "Base", "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 2, "loop": true, "behaviours": ["RandomIdleAnimation"]}, ...],
//                "transitions": [{"from": "Idle", "to": "Run",
//                                 "conditions": [{"parameter": "velocity", "mode": "Greater", "threshold": 0.1}]},
//                                {"from": "Any", "to": "tired1", "conditions": [{"parameter": "tired1", "mode": "If"}]},
//                                {"from": "break", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]}
//
// Parameter types: "Float", "Int", "Bool", "Trigger". Condition modes: "If" and
// "IfNot" (bools and triggers), "Greater", "Less" (numbers), "Equals" and
// "NotEqual" (ints). A transition fires when all its conditions hold and, with
// an exit time, once the state's normalised time has reached it; the triggers it
// tested are then used up. Transitions from "Any" are tried before the current
// state's own, in file order; one transition per layer per update, switching at
// once (no blending: there is no pose to blend), but a transition with a
// "duration" (seconds) counts as under way for that long afterwards
// (IsInTransition), as a blend would. A state's full path is the layer name, a
// dot and the state name ("Base.Idle").
//
// Animators step in the frame's movement phase, on scaled time or, in the
// "UnscaledTime" update mode, on real time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0.0f;  // whole loops plus the part of the current one
    float length = 0.0f;          // seconds
    float speed = 1.0f;
    bool loop = false;
    // By the short name ("Idle") or the full path ("Base.Idle").
    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

// A behaviour attached to a state of a controller: each animator gets its own
// instance per state, told when the state is entered, updated and left.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(const std::string& name, Factory make);
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
};

// ---- controller data ----

struct AnimatorParameterData {
    std::string name;
    std::string type = "Trigger";
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    FIELDS(name, type, defaultFloat, defaultInt, defaultBool)
};

struct AnimatorConditionData {
    std::string parameter;
    std::string mode = "If";
    float threshold = 0.0f;
    FIELDS(parameter, mode, threshold)
};

struct AnimatorTransitionData {
    std::string from;  // a state name, or "Any"
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // for transitions from "Any"
    float duration = 0.0f;             // seconds the transition counts as under way
    std::vector<AnimatorConditionData> conditions;
    FIELDS(from, to, hasExitTime, exitTime, canTransitionToSelf, duration, conditions)
};

struct AnimatorStateData {
    std::string name;
    std::string tag;
    float length = 1.0f;  // seconds of the state's motion
    bool loop = false;
    float speed = 1.0f;
    std::vector<std::string> behaviours;
    FIELDS(name, tag, length, loop, speed, behaviours)
};

struct AnimatorLayerData {
    std::string name = "Base";
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
    FIELDS(name, defaultState, states, transitions)
};

struct AnimatorControllerData {
    std::string name;
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorLayerData> layers;
    FIELDS(name, parameters, layers)
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// A controller checked and compiled for running.
class AnimatorController {
public:
    // Loaded once per path ("Animators/Farmer"); nullptr (and errors logged) when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // From a document; problems go to errors with their place.
    static std::shared_ptr<const AnimatorController> FromJson(const Json& doc, const std::string& file,
                                                              std::vector<std::string>& errors);
    static void ClearCache();

    struct Parameter {
        std::string name;
        int hash;
        AnimatorParameterType type;
        float f;
        int i;
        bool b;
    };
    struct Condition {
        int parameter;
        enum Mode { If, IfNot, Greater, Less, Equals, NotEqual } mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
        float duration;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        int fullPathHash, shortNameHash, tagHash;
        float length, speed;
        bool loop;
        std::vector<std::string> behaviours;
    };
    struct Layer {
        std::string name;
        int defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;  // any-state ones first
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int FindParameter(int hash) const;
    // By full path or short name hash; -1 when the layer has no such state.
    int FindState(int layer, int hash) const;
};

class Animator : public Behaviour {
public:
    std::string controller;  // resource path, "Animators/Farmer"
    float speed = 1.0f;
    std::string updateMode = "Normal";  // or "UnscaledTime"
    FIELDS(controller, speed, updateMode)

    // The state machine's name hash: CRC-32 of the text, as a signed int.
    static int StringToHash(const std::string& name);

    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(const std::string& name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int hash, bool v);
    void SetFloat(const std::string& name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int hash, float v);
    void SetInteger(const std::string& name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int hash, int v);
    bool GetBool(const std::string& name) { return GetBool(StringToHash(name)); }
    bool GetBool(int hash);
    float GetFloat(const std::string& name) { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash);
    int GetInteger(const std::string& name) { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash);
    // Whether a trigger is set and not yet used up.
    bool IsTriggerSet(const std::string& name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0);
    // A transition with a duration fired on the layer and has not run its time yet.
    bool IsInTransition(int layer = 0);
    // Switches at once to a state by name (short or full path) or hash; layer -1
    // searches every layer. A normalised time below 0 starts the state from 0.
    void Play(const std::string& state, int layer = -1, float normalizedTime = -1.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = -1.0f);
    bool HasState(int layer, int stateHash);

    AnimatorUpdateMode GetUpdateMode() const;
    void SetUpdateMode(AnimatorUpdateMode mode);
    int layerCount();
    std::string GetLayerName(int layer);
    // The controller is loaded and running.
    bool isInitialized();
    const AnimatorController* runtimeController();

    // One update of every layer by dt seconds (the frame loop runs it).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = 0;
        float normalizedTime = 0.0f;
        float transitionLeft = 0.0f;  // seconds
        bool entered = false;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    };
    bool ensure();
    AnimatorController::Parameter* param(int hash, AnimatorParameterType want, const char* op);
    AnimatorStateInfo info(int layer) const;
    void enter(int layer);
    void exit(int layer);
    bool holds(const AnimatorController::Transition& t, const LayerState& ls) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorController::Parameter> values_;
    std::vector<LayerState> layers_;
    std::string loadedFrom_;
    bool failed_ = false;
};

}  // namespace engine

#define REGISTER_STATE_BEHAVIOUR(Type)                                                                      \
    static const bool ENGINE_STATE_BEHAVIOUR_CONCAT(engine_state_behaviour_, __COUNTER__) = [] {            \
        ::engine::StateMachineBehaviour::Register(#Type, [] { return std::make_unique<Type>(); });           \
        return true;                                                                                        \
    }();
#define ENGINE_STATE_BEHAVIOUR_CONCAT_INNER(a, b) a##b
#define ENGINE_STATE_BEHAVIOUR_CONCAT(a, b) ENGINE_STATE_BEHAVIOUR_CONCAT_INNER(a, b)
