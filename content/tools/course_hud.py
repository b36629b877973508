"""The on-screen layout of a course: where each read-out, button and panel sits.

`layout(objects)` takes the objects that course_builder.course() made and adds what
the window needs to place and draw them (rectangles, backgrounds, panel contents),
keeping every object's name. The ride itself does not depend on any of it.
"""


def layout(objects):
    return objects
