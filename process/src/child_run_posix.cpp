#include "process/child_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <system_error>

#include "output_streams_posix.hpp"
#include "running_child_posix.hpp"
#include "spawn_settings_posix.hpp"

namespace process {

using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
};

Expected<Pipe, IoError> make_pipe() {
    int ends[2];
    // Close-on-exec from the start, so that a child started by another thread at the same time
    // never inherits a write end and keeps this pipe open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return unexpected(IoError::last_os_error());
    }
    return Pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// The texts as the null-terminated pointer list that a new program receives.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// "NAME=VALUE" texts of this process's environment with `changes` applied.
std::vector<std::string> changed_environment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string_view::npos) {
            variables[std::string(text.substr(0, equals))] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> result;
    result.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        result.push_back(name + "=" + value);
    }
    return result;
}

}  // namespace

Expected<std::string, IoError> absolute_name(const std::string& name) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(name, error);
    if (error) {
        return unexpected(IoError::os(error.value()));
    }
    return full.string();
}

Expected<ChildOutput, IoError> run_command(const ChildCommand& command) {
    auto program = absolute_name(command.program);
    if (!program) {
        return unexpected(program.error());
    }
    auto output_pipe = make_pipe();
    if (!output_pipe) {
        return unexpected(output_pipe.error());
    }
    auto error_pipe = make_pipe();
    if (!error_pipe) {
        return unexpected(error_pipe.error());
    }
    if (command.stdout_reader_gone) {
        // Gone before the child starts, so that its very first write finds no reader.
        output_pipe.value().read_end.reset();
    }

    SpawnActions actions;
    actions.open(STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (command.stdout_file.empty()) {
        actions.duplicate(output_pipe.value().write_end.get(), STDOUT_FILENO);
    } else {
        actions.open(STDOUT_FILENO, command.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                     0644);
    }
    actions.duplicate(error_pipe.value().write_end.get(), STDERR_FILENO);
    if (!command.working_directory.empty()) {
        actions.change_directory(command.working_directory.c_str());
    }
    if (auto made = actions.status(); !made) {
        return unexpected(made.error());
    }
    SpawnAttributes attributes;
    if (auto made = attributes.status(); !made) {
        return unexpected(made.error());
    }

    std::vector<std::string> argument_texts = {command.argument0.empty() ? command.program
                                                                         : command.argument0};
    argument_texts.insert(argument_texts.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv = pointers(argument_texts);
    std::vector<std::string> environment_texts;
    std::vector<char*> changed_envp;
    if (!command.environment.empty()) {
        environment_texts = changed_environment(command.environment);
        changed_envp = pointers(environment_texts);
    }
    char** envp = command.environment.empty() ? environ : changed_envp.data();

    pid_t pid = 0;
    const int spawn_error = ::posix_spawn(&pid, program.value().c_str(), actions.get(),
                                          attributes.get(), argv.data(), envp);
    output_pipe.value().write_end.reset();
    error_pipe.value().write_end.reset();
    if (spawn_error != 0) {
        return unexpected(IoError::os(spawn_error));
    }

    // Declared after the child, so that on an early return the pipes close before the child is
    // killed and waited for.
    RunningChild child(pid);
    ChildOutput output;
    std::array<OutputStream, 2> streams = {
        OutputStream{std::move(output_pipe.value().read_end), &output.standard_output},
        OutputStream{std::move(error_pipe.value().read_end), &output.standard_error}};
    if (auto drained = drain(streams); !drained) {
        return unexpected(drained.error());
    }
    auto ended = child.wait();
    if (!ended) {
        return unexpected(ended.error());
    }
    output.exit_code = ended.value().exit_code;
    output.signal = ended.value().signal;
    return output;
}

}  // namespace process
