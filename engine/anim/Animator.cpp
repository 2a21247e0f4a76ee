/*
 * Turns controller documents into checked state machines and runs them for enabled animators.
 * Loading resolves names to indexes and hashes and caches the result by path; animators share that
 * read-only controller, while each keeps its own parameter values, layer states and behaviour
 * instances. Public calls that need the controller go through ensure(), which loads it on first
 * use. Each frame one system steps the animators: a layer advances its time, updates its
 * behaviours, then takes the first transition that holds. Setters only store values, so their
 * effect on transitions shows at the next step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

// A function-local static, so the table exists by the time a registration in another file's static
// initialiser reaches it, whatever order the files initialise in.
std::map<std::string, StateMachineBehaviour::Factory>& behaviourTable() {
    static std::map<std::string, StateMachineBehaviour::Factory> t;
    return t;
}

// Controllers by resource path. A null entry is a remembered failure: a missing or broken
// controller is read and reported once, then answered from here until ClearCache.
std::map<std::string, std::shared_ptr<const AnimatorController>>& controllerCache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

// The enabled animators, in the order they were enabled, which is also the order they step in. A
// system of 0 means the stepping function has not been added to the world yet.
struct AnimState {
    std::vector<Animator*> animators;
    int system = 0;
};

AnimState& anim() {
    static AnimState s;
    return s;
}

// Walks a copy, since callbacks may change the live list during the pass. Each pointer is looked
// up in the live list before it is dereferenced, so an animator switched off by an earlier one is
// passed over. One switched on during the pass is not in the copy and waits for the next frame.
void stepAnimators() {
    auto list = anim().animators;  // a state behaviour may switch animators off
    for (auto* a : list)
        if (std::find(anim().animators.begin(), anim().animators.end(), a) != anim().animators.end())
            a->Step(a->GetUpdateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                           : Time::deltaTime);
}

// The byte-wise CRC-32 table, built on first use. Each entry is its index pushed through eight
// shift steps, with the polynomial mixed in when a 1 bit falls out. For index 128, seven shifts
// bring the bit down to 1 and the eighth yields 0xEDB88320.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

const char* paramTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

// ---------------- hashes and state info ----------------

int Animator::StringToHash(const std::string& name) {
    // Starts with all bits set and flips them again at the end, as standard CRC-32 does.
    // "123456789" gives 0xCBF43926, which as a signed int is -873187034, so negative hashes are
    // normal and must not be read as "not found".
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = crcTable()[(c ^ ch) & 0xFFu] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// Only hashes are kept in the info, so the text is hashed once and compared with both forms: in
// layer "Base", "Idle" matches the short hash and "Base.Idle" the full one.
bool AnimatorStateInfo::IsName(const std::string& name) const {
    int h = Animator::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const { return Animator::StringToHash(tag) == tagHash; }

// ---------------- state behaviours ----------------

void StateMachineBehaviour::Register(const std::string& name, Factory make) { behaviourTable()[name] = std::move(make); }

// Makes a new instance on each call, so animators do not share behaviour state. An unregistered
// name gives nullptr, which ensure() leaves out of the state's list.
std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& name) {
    auto it = behaviourTable().find(name);
    return it == behaviourTable().end() ? nullptr : it->second();
}

// ---------------- controllers ----------------

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = controllerCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Used for messages only; the resource loader is given the path without the extension.
    std::string file = path + ".json";
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error(file + ": animator controller not found");
        return cache[path] = nullptr;
    }
    Json doc;
    try {
        doc = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        Log::Error(file + ": malformed JSON: " + e.what());
        return cache[path] = nullptr;
    }
    std::vector<std::string> errors;
    auto c = FromJson(doc, file, errors);
    for (auto& e : errors) Log::Error(file + ": " + e);
    // One error is enough to drop the whole controller, because the compiled form may then hold
    // indexes of -1. The null is cached as well.
    return cache[path] = errors.empty() ? c : nullptr;
}

// Animators already running keep their controller through their own shared pointer; only later
// loads read the resource again.
void AnimatorController::ClearCache() { controllerCache().clear(); }

// Compiles parameters first, then each layer's states, then its transitions, because conditions
// refer to parameters by index and transitions to states by index. Checking goes on after an error
// so one load reports as many problems as it can. The result is returned even then, so a caller
// must find errors empty before running it.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& doc, const std::string& /*file*/,
                                                                     std::vector<std::string>& errors) {
    AnimatorControllerData data;
    ReadReport report;
    report.reportUnknown = true;
    from_json(doc, data, &report);
    errors.insert(errors.end(), report.errors.begin(), report.errors.end());

    auto c = std::make_shared<AnimatorController>();
    c->name = data.name;
    for (size_t i = 0; i < data.parameters.size(); ++i) {
        const auto& p = data.parameters[i];
        std::string place = "parameters[" + std::to_string(i) + "]";
        // The type starts as Trigger and is set from the text just below. A trigger's flag is
        // forced to false there, so it starts unset even if the document gives it a true
        // defaultBool.
        Parameter out{p.name, Animator::StringToHash(p.name), AnimatorParameterType::Trigger, p.defaultFloat,
                      p.defaultInt, p.defaultBool};
        if (p.type == "Float") out.type = AnimatorParameterType::Float;
        else if (p.type == "Int") out.type = AnimatorParameterType::Int;
        else if (p.type == "Bool") out.type = AnimatorParameterType::Bool;
        else if (p.type == "Trigger") out.type = AnimatorParameterType::Trigger, out.b = false;
        else errors.push_back(place + ".type: expected Float, Int, Bool or Trigger, found '" + p.type + "'");
        if (p.name.empty()) errors.push_back(place + ".name: a parameter needs a name");
        // Runs before the push, or the parameter would find itself. It compares hashes, so two
        // different names with the same hash are rejected too; at run time they could not be told
        // apart.
        if (c->FindParameter(out.hash) >= 0) errors.push_back(place + ".name: '" + p.name + "' is declared twice");
        c->parameters.push_back(out);
    }
    if (data.layers.empty()) errors.push_back("layers: a controller needs at least one layer");
    for (size_t li = 0; li < data.layers.size(); ++li) {
        const auto& ld = data.layers[li];
        std::string lplace = "layers[" + std::to_string(li) + "]";
        Layer layer;
        layer.name = ld.name;
        for (size_t si = 0; si < ld.states.size(); ++si) {
            const auto& sd = ld.states[si];
            std::string splace = lplace + ".states[" + std::to_string(si) + "]";
            State s{sd.name, Animator::StringToHash(ld.name + "." + sd.name), Animator::StringToHash(sd.name),
                    Animator::StringToHash(sd.tag), sd.length, sd.speed, sd.loop, sd.behaviours};
            // "Any" is reserved because a transition's from uses it for every state, so a state of
            // that name could not be told from the wildcard.
            if (sd.name.empty() || sd.name == "Any") errors.push_back(splace + ".name: a state needs a name other than Any");
            for (auto& other : layer.states)
                if (other.name == sd.name) errors.push_back(splace + ".name: '" + sd.name + "' is declared twice");
            // Written as a negated comparison so that NaN, for which every ordered comparison is
            // false, is refused too. Zero is allowed and handled in Step.
            if (!(sd.length >= 0.0f)) errors.push_back(splace + ".length: expected 0 or more seconds");
            // A missing behaviour is only a warning: the state machine still works without it, so
            // the controller is not rejected.
            for (auto& b : sd.behaviours)
                if (!behaviourTable().count(b))
                    Log::Warning("animator controller " + data.name + ": " + splace + ": no state behaviour named '" + b +
                                 "' (it is skipped)");
            layer.states.push_back(std::move(s));
        }
        if (layer.states.empty()) {
            errors.push_back(lplace + ".states: a layer needs at least one state");
            continue;
        }
        auto stateIndex = [&](const std::string& name) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) return static_cast<int>(i);
            return -1;
        };
        // With no default named, the first state is used. An unknown name is an error, and falling
        // back to 0 keeps the index valid while the rest of the layer is checked.
        layer.defaultState = ld.defaultState.empty() ? 0 : stateIndex(ld.defaultState);
        if (layer.defaultState < 0) {
            errors.push_back(lplace + ".defaultState: no state named '" + ld.defaultState + "'");
            layer.defaultState = 0;
        }
        // Transitions are sorted into two lists so Step can try the any-state ones first with a
        // plain walk. File order survives within each list: own A, any B, own C becomes B, A, C.
        std::vector<Transition> any, own;
        for (size_t ti = 0; ti < ld.transitions.size(); ++ti) {
            const auto& td = ld.transitions[ti];
            std::string tplace = lplace + ".transitions[" + std::to_string(ti) + "]";
            // From -1 means any state, so an unknown from name, which also yields -1, has to be
            // caught by the check that follows. A duration is held to 0 to 60 seconds: 75 becomes
            // 60, a negative one 0, and a NaN or infinite one 0.
            Transition t{td.from == "Any" ? -1 : stateIndex(td.from), stateIndex(td.to), td.hasExitTime, td.exitTime,
                         td.canTransitionToSelf, std::isfinite(td.duration) ? std::clamp(td.duration, 0.0f, 60.0f) : 0.0f,
                         {}};
            if (td.from != "Any" && t.from < 0) errors.push_back(tplace + ".from: no state named '" + td.from + "'");
            if (t.to < 0) errors.push_back(tplace + ".to: no state named '" + td.to + "'");
            // Without either, the transition would hold on every step and fire at once.
            if (!td.hasExitTime && td.conditions.empty())
                errors.push_back(tplace + ": a transition needs conditions or an exit time");
            for (size_t ci = 0; ci < td.conditions.size(); ++ci) {
                const auto& cd = td.conditions[ci];
                std::string cplace = tplace + ".conditions[" + std::to_string(ci) + "]";
                // Stores the index into parameters. Animators copy that list in the same order, so
                // the same index finds the live value in values_.
                Condition cond{c->FindParameter(Animator::StringToHash(cd.parameter)), Condition::If, cd.threshold};
                if (cond.parameter < 0) {
                    errors.push_back(cplace + ".parameter: no parameter named '" + cd.parameter + "'");
                    continue;
                }
                auto type = c->parameters[cond.parameter].type;
                bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                if (cd.mode == "If") cond.mode = Condition::If;
                else if (cd.mode == "IfNot") cond.mode = Condition::IfNot;
                else if (cd.mode == "Greater") cond.mode = Condition::Greater;
                else if (cd.mode == "Less") cond.mode = Condition::Less;
                else if (cd.mode == "Equals") cond.mode = Condition::Equals;
                else if (cd.mode == "NotEqual") cond.mode = Condition::NotEqual;
                else errors.push_back(cplace + ".mode: expected If, IfNot, Greater, Less, Equals or NotEqual");
                bool flagMode = cond.mode == Condition::If || cond.mode == Condition::IfNot;
                bool intMode = cond.mode == Condition::Equals || cond.mode == Condition::NotEqual;
                // Flags take only If and IfNot, numbers only the other modes, and the equality
                // modes need an Int. So "If" on a Float fails the first test, "Equals" on a Float
                // fails the second, and "Greater" on an Int passes both.
                if (flag != flagMode || (intMode && type != AnimatorParameterType::Int))
                    errors.push_back(cplace + ".mode: " + cd.mode + " does not apply to the " + paramTypeName(type) +
                                     " parameter '" + cd.parameter + "'");
                t.conditions.push_back(cond);
            }
            (t.from < 0 ? any : own).push_back(std::move(t));
        }
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
        c->layers.push_back(std::move(layer));
    }
    return c;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Full paths are tried over the whole layer before short names, so a full-path match wins whatever
// the state order. A layer out of range gives -1, which Play and HasState rely on instead of
// checking it themselves.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash) return static_cast<int>(i);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

// ---------------- the animator ----------------

void Animator::OnEnable() {
    // The system is added once, by the first animator enabled, and serves all later ones.
    if (!anim().system) anim().system = World::Get().AddSystem(Phase::Movement, stepAnimators);
    anim().animators.push_back(this);
}

// Only takes the animator off the stepping list. Its layers and parameter values stay, so enabling
// it again carries on from the same state and time.
void Animator::OnDisable() {
    auto& a = anim().animators;
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

// Loads the controller on first use and again whenever the controller path has changed since the
// last try. A failure is remembered for its path, so the warning comes once and not on each call.
// A successful load resets all parameters to their defaults, all layers to their default states,
// and makes new behaviour instances. No OnStateEnter is sent here; that waits for the first Step
// or Play.
bool Animator::ensure() {
    if (controller_ && loadedFrom_ == controller) return true;
    if (failed_ && loadedFrom_ == controller) return false;
    loadedFrom_ = controller;
    controller_ = controller.empty() ? nullptr : AnimatorController::Load(controller);
    failed_ = !controller_;
    if (failed_) {
        Log::Warning("Animator on " + (gameObject ? gameObject->name : std::string("?")) +
                     " has no usable controller ('" + controller + "')");
        values_.clear();
        layers_.clear();
        return false;
    }
    values_ = controller_->parameters;
    layers_.clear();
    layers_.resize(controller_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& layer = controller_->layers[l];
        layers_[l].state = layer.defaultState;
        // One list per state, even if empty, so behaviours can be indexed by the state index
        // without a check.
        layers_[l].behaviours.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (auto& name : layer.states[s].behaviours)
                if (auto b = StateMachineBehaviour::Create(name)) layers_[l].behaviours[s].push_back(std::move(b));
    }
    return true;
}

bool Animator::isInitialized() { return ensure(); }
// The pointer is borrowed: the animator owns a share of the controller and gives it up when
// another path is loaded.
const AnimatorController* Animator::runtimeController() { return ensure() ? controller_.get() : nullptr; }

// Common path of the setters and getters: finds the live value by hash and checks its type. On
// failure it warns with the calling operation's name and returns nullptr, so setters do nothing
// and getters give false or 0. The pointer leads into values_ and must not be kept, as a reload
// replaces that list.
AnimatorController::Parameter* Animator::param(int hash, AnimatorParameterType want, const char* op) {
    if (!ensure()) return nullptr;
    int i = controller_->FindParameter(hash);
    if (i < 0) {
        Log::Warning("Animator." + std::string(op) + ": " + controller_->name + " has no parameter with hash " +
                     std::to_string(hash) + " (on " + gameObject->name + ")");
        return nullptr;
    }
    auto& p = values_[i];
    // Bools and triggers share the flag b and may stand in for each other, so SetBool works on a
    // trigger. Float and Int are kept strictly apart, with no conversion.
    bool ok = p.type == want || (want == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger) ||
              (want == AnimatorParameterType::Trigger && p.type == AnimatorParameterType::Bool);
    if (!ok) {
        Log::Warning("Animator." + std::string(op) + ": parameter '" + p.name + "' of " + controller_->name + " is a " +
                     paramTypeName(p.type));
        return nullptr;
    }
    return &p;
}

void Animator::SetTrigger(int hash) {
    if (auto* p = param(hash, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int hash) {
    if (auto* p = param(hash, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(int hash, bool v) {
    if (auto* p = param(hash, AnimatorParameterType::Bool, "SetBool")) p->b = v;
}
void Animator::SetFloat(int hash, float v) {
    if (auto* p = param(hash, AnimatorParameterType::Float, "SetFloat")) p->f = v;
}
void Animator::SetInteger(int hash, int v) {
    if (auto* p = param(hash, AnimatorParameterType::Int, "SetInteger")) p->i = v;
}
bool Animator::GetBool(int hash) {
    auto* p = param(hash, AnimatorParameterType::Bool, "GetBool");
    return p && p->b;
}
float Animator::GetFloat(int hash) {
    auto* p = param(hash, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(int hash) {
    auto* p = param(hash, AnimatorParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
bool Animator::IsTriggerSet(const std::string& name) {
    auto* p = param(StringToHash(name), AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->b;
}

// Takes a snapshot from the compiled state and the layer's clock. It does not load anything;
// without a controller or with a layer out of range it returns the default values. The speed given
// is the state's own, without the animator's.
AnimatorStateInfo Animator::info(int layer) const {
    AnimatorStateInfo out;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return out;
    const auto& s = controller_->layers[layer].states[layers_[layer].state];
    out.fullPathHash = s.fullPathHash;
    out.shortNameHash = s.shortNameHash;
    out.tagHash = s.tagHash;
    out.normalizedTime = layers_[layer].normalizedTime;
    out.length = s.length;
    out.speed = s.speed;
    out.loop = s.loop;
    return out;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!ensure()) return {};
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Warning("Animator.GetCurrentAnimatorStateInfo: " + controller_->name + " has no layer " +
                     std::to_string(layer));
        return {};
    }
    return info(layer);
}

// The flag is set before the callbacks, so a Play made from OnStateEnter sees the state as entered
// and sends its OnStateExit.
void Animator::enter(int layer) {
    auto& ls = layers_[layer];
    ls.entered = true;
    auto state = info(layer);
    for (auto& b : ls.behaviours[ls.state]) b->OnStateEnter(*this, state, layer);
}

// Must run before the layer's state index changes, since it tells the behaviours of the state
// being left. A state never entered gets no exit call, and clearing the flag first stops a Play
// from within OnStateExit from repeating the calls.
void Animator::exit(int layer) {
    auto& ls = layers_[layer];
    if (!ls.entered) return;
    ls.entered = false;
    auto state = info(layer);
    for (auto& b : ls.behaviours[ls.state]) b->OnStateExit(*this, state, layer);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!ensure()) return;
    // Layer -1 becomes the range 0 to the last layer. The search stops at the first layer that has
    // the state, so one call switches one layer only.
    int from = layer < 0 ? 0 : layer, to = layer < 0 ? static_cast<int>(layers_.size()) - 1 : layer;
    for (int l = from; l <= to; ++l) {
        int s = controller_->FindState(l, stateHash);
        if (s < 0) continue;
        exit(l);
        layers_[l].state = s;
        layers_[l].normalizedTime = normalizedTime < 0.0f ? 0.0f : normalizedTime;
        // A direct jump cancels any transition still counted as under way, so IsInTransition turns
        // false.
        layers_[l].transitionLeft = 0.0f;
        enter(l);
        return;
    }
    Log::Warning("Animator.Play: " + controller_->name + " has no state with hash " + std::to_string(stateHash) +
                 " (on " + gameObject->name + ")");
}

bool Animator::IsInTransition(int layer) {
    return ensure() && layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].transitionLeft > 0.0f;
}

bool Animator::HasState(int layer, int stateHash) { return ensure() && controller_->FindState(layer, stateHash) >= 0; }

AnimatorUpdateMode Animator::GetUpdateMode() const {
    // Any text other than "UnscaledTime" counts as normal, scaled time.
    return updateMode == "UnscaledTime" ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    updateMode = mode == AnimatorUpdateMode::UnscaledTime ? "UnscaledTime" : "Normal";
}

int Animator::layerCount() { return ensure() ? static_cast<int>(layers_.size()) : 0; }
std::string Animator::GetLayerName(int layer) {
    return ensure() && layer >= 0 && layer < layerCount() ? controller_->layers[layer].name : "";
}

bool Animator::holds(const AnimatorController::Transition& t, const LayerState& ls) const {
    // The time is not wrapped at 1, so an exit time of 0.5 in a looping state still holds at 1.2.
    // The small tolerance makes up for rounding in the summed steps: 0.999995 passes for an exit
    // time of 1.
    if (t.hasExitTime && ls.normalizedTime + 1e-5f < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const auto& p = values_[c.parameter];
        // Lets Greater and Less treat Float and Int alike. The equality modes compare whole
        // numbers instead, with the threshold rounded: 2.6 is tested as 3.
        float v = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorController::Condition::If: ok = p.b; break;
            case AnimatorController::Condition::IfNot: ok = !p.b; break;
            case AnimatorController::Condition::Greater: ok = v > c.threshold; break;
            case AnimatorController::Condition::Less: ok = v < c.threshold; break;
            case AnimatorController::Condition::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorController::Condition::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    // Reached at once when there are no conditions, as with a transition that has only an exit
    // time.
    return true;
}

void Animator::Step(float dt) {
    if (!ensure()) return;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        auto& ls = layers_[l];
        // Enters the default state on the first step. If Play came first, the layer is already
        // entered and the default state gets no callbacks.
        if (!ls.entered) enter(l);
        const auto& layer = controller_->layers[l];
        const auto& st = layer.states[ls.state];
        // The transition's remaining time follows the animator's speed but not the state's. With
        // dt 0.1, animator speed 1, state speed 0.5 and length 2, it drops by 0.1 while normalised
        // time rises by 0.05 / 2 = 0.025.
        ls.transitionLeft = std::max(0.0f, ls.transitionLeft - dt * speed);
        float step = dt * speed * st.speed;
        // A state of zero length cannot be divided by, so any step that moves time counts as one
        // full pass, letting an exit time of 1 be met at once.
        ls.normalizedTime += st.length > 0.0f ? step / st.length : (step != 0.0f ? 1.0f : 0.0f);
        ls.normalizedTime = std::max(ls.normalizedTime, 0.0f);
        auto state = info(l);
        for (auto& b : ls.behaviours[ls.state]) b->OnStateUpdate(*this, state, l);
        // A callback may have ended the animator, or a failed reload may have dropped the
        // controller and emptied layers_. The references held here would then be invalid, so
        // nothing more is touched.
        if (!alive() || !controller_) return;

        // Uses the state as it stands after the callbacks, so if one of them called Play, the new
        // state's transitions are the ones tried.
        for (const auto& t : layer.transitions) {
            if (t.from >= 0 && t.from != ls.state) continue;
            // Without this, an any-state transition on a bool that stays true would restart its
            // own target on every step.
            if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
            if (!holds(t, ls)) continue;
            // Only the firing transition uses up its triggers. Values are shared by all layers, so
            // a trigger used by layer 0 is already unset when layer 1 tests it. Clearing before
            // the callbacks lets a trigger set in OnStateExit or OnStateEnter last until it is
            // next used.
            for (const auto& c : t.conditions)
                if (values_[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
            // The order matters: exit reads the old index and time, then the new state is set up
            // from 0, then enter reports it. Time past the exit point is not carried over.
            exit(l);
            ls.state = t.to;
            ls.normalizedTime = 0.0f;
            ls.transitionLeft = t.duration;
            enter(l);
            break;
        }
    }
}

REGISTER_COMPONENT(Animator)

}  // namespace engine
