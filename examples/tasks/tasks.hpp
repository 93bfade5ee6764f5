#pragma once

namespace Zintra {

class ZApp;

// Wires the task list: the root view "Tasks" and the handler of the list "tasks",
// which adds what the field holds and removes the entry whose button was pressed.
void build_tasks_app(ZApp& app);

}  // namespace Zintra
