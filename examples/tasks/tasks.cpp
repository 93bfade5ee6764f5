#include "tasks.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/zapp.hpp"

namespace Zintra {

void build_tasks_app(ZApp& app) {
    app.root_name = "Tasks";
    const std::string field = "Tasks/Body/New Task/Field";
    // Ids are never reused, so that a node path always names one task. The count
    // lives outside the handler: the framework calls a copy of a handler, so what
    // the lambda itself held would be lost.
    auto next_id = std::make_shared<int>(1);

    // Both buttons of the list come here: "Add" (Intent "list:add:tasks") with an
    // empty id, each "Remove" (Intent "list:remove") with the id of its entry.
    app.list_action_handlers["tasks"] = [&app, field, next_id](const std::string& list,
                                                               const std::string& id,
                                                               const std::string& action) {
        std::vector<ListEntry> tasks = app.lists[list];
        if (action == "add") {
            const std::string title = app.input_value(field);
            if (title.empty()) {
                return;
            }
            tasks.push_back({"task-" + std::to_string((*next_id)++), {{"title", title}}});
            // Empties the field: the editor shows the text at the next render pass.
            app.inputs[field].clear();
            app.pending_texts.emplace_back(field, "");
        } else if (action == "remove") {
            std::erase_if(tasks, [&id](const ListEntry& task) { return task.id == id; });
        }
        app.set_list(list, std::move(tasks));
    };
}

}  // namespace Zintra
