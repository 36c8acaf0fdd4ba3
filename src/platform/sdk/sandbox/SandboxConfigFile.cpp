// Reading content/sandbox.json: every field is checked, unknown ones are refused (a typo
// would otherwise silently leave a default), keys starting with "_" are comments.

#include "platform/sdk/sandbox/ConfigKeys.h"
#include "platform/sdk/sandbox/SandboxConfig.h"

#include "platform/engine/RegularFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace fo::sandbox {
namespace {

using nlohmann::json;
using Error = std::optional<std::string>;

// The emptiness test comes first because front() on an empty string is undefined. An empty key is
// therefore no comment and goes on to be checked like any other name.
bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

// `path` is the full dotted name of the section, so a number given for the first network's init
// reads "FILE: gma.init: expected an object, got ...".
Error NotAnObject(std::string_view source, std::string_view path, const json& v) {
    return fmt::format("{}: {}: expected an object, got {}", source, path, keys::Shown(v));
}

// Fields are stored one by one as they are read, so keys ahead of a bad one have already changed
// `init` when the error returns. That is harmless only because Apply hands down a part of its
// working copy, not the live configuration.
Error ApplyInit(InitConfig& init, const json& section, std::string_view source,
                const std::string& path) {
    if (!section.is_object()) {
        return NotAnObject(source, path, section);
    }
    for (const auto& [key, value] : section.items()) {
        if (IsComment(key)) {
            continue;
        }
        const keys::InitKey* initKey = keys::FindInitKey(key);
        if (!initKey) {
            return fmt::format("{}: {}.{}: unknown key (keys: {})", source, path, key,
                               keys::InitKeyList());
        }
        // The key's own apply both checks and stores. An empty result means stored; otherwise it
        // holds just the expectation, and the file, field path and offending value are added here.
        if (auto expected = initKey->apply(init, value)) {
            return fmt::format("{}: {}.{}: {}, got {}", source, path, key, *expected,
                               keys::Shown(value));
        }
    }
    return std::nullopt;
}

Error ApplyFormat(FormatConfig& config, Network network, AdFormat format, const json& section,
                  std::string_view source, const std::string& path) {
    if (!section.is_object()) {
        return NotAnObject(source, path, section);
    }
    for (const auto& [key, value] : section.items()) {
        if (IsComment(key)) {
            continue;
        }
        const keys::FormatKey* formatKey = keys::FindFormatKey(key);
        // A key that exists but has no meaning for this network and format is refused like a
        // misspelled one, and the list in the message is asked for with the same pair. The null
        // test must stay on the left, since the right side dereferences the pointer.
        if (!formatKey || !formatKey->appliesTo(network, format)) {
            return fmt::format("{}: {}.{}: unknown key (keys: {})", source, path, key,
                               keys::FormatKeyList(network, format));
        }
        if (auto expected = formatKey->apply(config, network, value)) {
            return fmt::format("{}: {}.{}: {}, got {}", source, path, key, *expected,
                               keys::Shown(value));
        }
    }
    return std::nullopt;
}

Error ApplyPlacements(SandboxConfig& config, const json& section, std::string_view source) {
    if (!section.is_object()) {
        return NotAnObject(source, "unityads.placements", section);
    }
    for (const auto& [placement, value] : section.items()) {
        // get<std::string>() throws on a value of another type, so the type is tested first and a
        // number or object becomes nullopt, sharing the refusal below.
        auto format = value.is_string() ? ParseAdFormat(value.get<std::string>()) : std::nullopt;
        // A real format name is not enough: one that this network does not serve gets the same
        // message as an unknown word.
        if (!format || !Serves(Network::UnityAds, *format)) {
            return fmt::format(
                "{}: unityads.placements.{}: expected banner, interstitial or rewarded, got {}",
                source, placement, keys::Shown(value));
        }
        config.SetPlacementFormat(placement, *format);
    }
    return std::nullopt;
}

Error ApplyNetwork(SandboxConfig& config, Network network, const json& section,
                   std::string_view source) {
    const std::string name = ToString(network);
    if (!section.is_object()) {
        return NotAnObject(source, name, section);
    }
    for (const auto& [key, value] : section.items()) {
        if (IsComment(key)) {
            continue;
        }
        // "init" and "placements" sit beside the format names in a network's section, so they are
        // picked out before the key is tried as a format.
        if (key == "init") {
            if (auto e = ApplyInit(config.Init(network), value, source, name + ".init")) {
                return e;
            }
            continue;
        }
        if (key == "placements" && network == Network::UnityAds) {
            if (auto e = ApplyPlacements(config, value, source)) {
                return e;
            }
            continue;
        }
        auto format = ParseAdFormat(key);
        // Serves has to be asked before config.Format is called below, because Format asserts that
        // the network serves the format. This turns a mistake in the file into an error message
        // instead of a failed assertion.
        if (!format || !Serves(network, *format)) {
            return fmt::format("{}: {}.{}: unknown section", source, name, key);
        }
        // The path grows on the way down: "gma" plus ".interstitial" here, then ApplyFormat adds
        // ".fill_rate", giving "gma.interstitial.fill_rate".
        if (auto e = ApplyFormat(config.Format(network, *format), network, *format, value, source,
                                 name + "." + key)) {
            return e;
        }
    }
    return std::nullopt;
}

Error ApplyConsent(SandboxConfig& config, const json& section, std::string_view source) {
    if (!section.is_object()) {
        return NotAnObject(source, "consent", section);
    }
    for (const auto& [key, value] : section.items()) {
        // Holds only the expectation; the shared end of the loop adds file, field and value. An
        // unknown key returns directly instead, since its message lists the keys and shows no
        // value.
        Error error;
        if (IsComment(key)) {
            continue;
        } else if (key == "region") {
            error = value.is_string() ? config.SetConsentRegion(value.get<std::string>())
                                      : Error("expected eea or other");
            // Whatever text the setter returned is replaced, so a wrong word and a wrong type read
            // the same: "consent.region: expected eea or other, got ...".
            error = error ? Error("expected eea or other") : std::nullopt;
        } else if (key == "answer") {
            error = value.is_string() ? config.SetConsentAnswer(value.get<std::string>())
                                      : Error("expected accept or decline");
            error = error ? Error("expected accept or decline") : std::nullopt;
        } else if (key == "latency") {
            // The type test guards get<double>(), which throws on a non-number. Whole numbers pass
            // too: 1 is read as 1.0, and 0 is allowed.
            if (!value.is_number() || value.get<double>() < 0) {
                error = "expected a number of seconds, 0 or more";
            } else {
                config.consent.latency = value.get<double>();
            }
        } else {
            return fmt::format("{}: consent.{}: unknown key (keys: region, answer, latency)",
                               source, key);
        }
        if (error) {
            return fmt::format("{}: consent.{}: {}, got {}", source, key, *error,
                               keys::Shown(value));
        }
    }
    return std::nullopt;
}

Error ApplyReview(SandboxConfig& config, const json& section, std::string_view source) {
    if (!section.is_object()) {
        return NotAnObject(source, "review", section);
    }
    for (const auto& [key, value] : section.items()) {
        Error error;
        if (IsComment(key)) {
            continue;
        } else if (key == "latency") {
            if (!value.is_number() || value.get<double>() < 0) {
                error = "expected a number of seconds, 0 or more";
            } else {
                config.review.latency = value.get<double>();
            }
        } else if (key == "show_dialog") {
            if (!value.is_boolean()) {
                error = "expected true or false";
            } else {
                config.review.showDialog = value.get<bool>();
            }
        } else if (key == "error") {
            auto code = value.is_string() ? review::ParseReviewErrorCode(value.get<std::string>())
                                          : std::nullopt;
            // An unknown name stops the load instead of quietly leaving the previous code in
            // force.
            if (!code) {
                error =
                    "expected one of none, play_store_not_found, invalid_request, "
                    "internal_error, network_error, initialization_needed";
            } else {
                config.review.error = *code;
            }
        } else {
            return fmt::format("{}: review.{}: unknown key (keys: latency, show_dialog, error)",
                               source, key);
        }
        if (error) {
            return fmt::format("{}: review.{}: {}, got {}", source, key, *error,
                               keys::Shown(value));
        }
    }
    return std::nullopt;
}

}  // namespace

// nlohmann::json keeps object keys sorted by default, so sections are visited alphabetically, not
// in file order. With both "seed" and "consent" wrong, the error is about "consent", wherever it
// stands in the file.
std::optional<std::string> SandboxConfig::Apply(const nlohmann::json& document,
                                                std::string_view source) {
    if (!document.is_object()) {
        return fmt::format("{}: expected an object at the top, got {}", source,
                           keys::Shown(document));
    }
    // The helpers write as they go, so a late error would otherwise leave earlier fields changed.
    // Copying *this, not a fresh default, keeps the values the document does not name.
    SandboxConfig updated = *this;  // all or nothing: a bad field changes no value
    for (const auto& [key, value] : document.items()) {
        Error error;
        if (IsComment(key)) {
            continue;
        } else if (key == "seed") {
            // The parser stores whole numbers without a sign as unsigned, so -1 and 1.5 fail the
            // first test. 4294967296 passes it and is stopped by the second; the cast below would
            // otherwise wrap it to 0.
            if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xffffffffull) {
                error =
                    fmt::format("{}: seed: expected a whole number from 0 to 4294967295, got {}",
                                source, keys::Shown(value));
            } else {
                updated.seed = static_cast<std::uint32_t>(value.get<std::uint64_t>());
            }
        } else if (auto network = ParseNetwork(key); network && key == ToString(*network)) {
            // The key must equal ToString of the parsed network, so any other spelling
            // ParseNetwork may accept ends as an unknown section. The returned message is already
            // complete and is passed on unchanged.
            error = ApplyNetwork(updated, *network, value, source);
        } else if (key == "full_screen_pauses_app") {
            if (!value.is_boolean()) {
                error = fmt::format("{}: full_screen_pauses_app: expected true or false, got {}",
                                    source, keys::Shown(value));
            } else {
                updated.fullScreenPausesApp = value.get<bool>();
            }
        } else if (key == "consent") {
            error = ApplyConsent(updated, value, source);
        } else if (key == "review") {
            error = ApplyReview(updated, value, source);
        } else {
            error = fmt::format(
                "{}: {}: unknown section (sections: seed, full_screen_pauses_app, gma, "
                "unityads, consent, review)",
                source, key);
        }
        // Leaving here drops `updated`, and *this has not been touched yet.
        if (error) {
            return error;
        }
    }
    *this = std::move(updated);
    return std::nullopt;
}

// Failures to read, parse or apply come back in `error` beside a default configuration, so the
// caller has usable settings either way and decides what an error means.
ConfigLoad LoadSandboxConfig(const std::filesystem::path& file) {
    ConfigLoad load;
    const std::string source = file.string();
    // The configuration is a content file: a regular file of a few kilobytes.
    constexpr std::uint64_t kMaxConfigBytes = 4u << 20;
    // The limit works out as 4 * 1048576 = 4194304 bytes.
    RegularFileRead read = ReadRegularFile(file, kMaxConfigBytes, LinkPolicy::Follow);
    if (!read.error.empty()) {
        load.error = read.missing ? fmt::format("{}: cannot open the sandbox configuration", source)
                                  : read.error;
        return load;
    }
    json document;
    try {
        // Parsing is strict: // comments are refused, which is why notes in the file are
        // underscore keys. Empty text is a parse error too, while {} is valid and leaves the
        // defaults.
        document = json::parse(read.bytes);
    } catch (const json::parse_error& e) {
        load.error = fmt::format("{}: not valid JSON: {}", source, e.what());
        return load;
    }
    load.error = load.config.Apply(document, source);
    if (load.error) {
        // Apply already leaves the configuration alone on failure; the reset makes the promise of
        // ConfigLoad hold without relying on that.
        load.config = SandboxConfig{};
    }
    return load;
}

}  // namespace fo::sandbox
