"""Reads one export of a tree whose names tell apart only by blanks or case, by a reader of its format.

Usage: spaced_names_judge.py KIND FILE TREE
KIND is xml or db; TREE is the inspected folder. Prints one line "! problem" for the inspected
folder when the export names another one, and for each node whose name, location, tree path or
link disagrees with its place, then "<path>" for every node below the root (its path below TREE,
as the tree of the document places it), sorted.
"""

import os
import sqlite3
import sys
import urllib.parse
import xml.etree.ElementTree as ElementTree


def link_path(link):
    if link.startswith("file://"):
        link = link[len("file://"):]
    return urllib.parse.unquote(link)


def judge_xml(path, tree):
    problems, paths = [], []
    inspection = next(ElementTree.parse(path).getroot().iter("Inspection"))
    root = inspection.find("Folder")
    root_name = root.get("Name")
    for element, attribute, wanted in ((inspection, "Folder", tree), (inspection, "InsFolderLocation", tree + "/"),
                                       (inspection, "InsFolderLocation1", os.path.basename(tree)),
                                       (root, "Name", os.path.basename(tree)), (root, "F_L", tree),
                                       (root, "F_Nm", os.path.basename(tree)), (root, "T_P_H", root_name)):
        if element.get(attribute) != wanted:
            problems.append("%s of the root is %r" % (attribute, element.get(attribute)))

    def walk(element, above):
        for child in element:
            if child.tag not in ("Folder", "File"):
                continue
            below = above + [child.get("Name")]
            rel = "/".join(below)
            location = tree + "/" + rel
            paths.append(rel)
            if (child.tag == "Folder") != os.path.isdir(location):
                problems.append("%r is a %s" % (rel, child.tag))
            for attribute, wanted in (("F_Nm", below[-1]), ("F_L", location), ("F_L_H", location),
                                      ("T_P_H", root_name + "/" + rel)):
                if child.get(attribute) != wanted:
                    problems.append("%s of %r is %r" % (attribute, rel, child.get(attribute)))
            if link_path(child.get("F_L_ORG") or "") != location:
                problems.append("link of %r is %r" % (rel, child.get("F_L_ORG")))
            walk(child, below)

    walk(root, [])
    return problems, paths


def judge_db(path, tree):
    problems, paths = [], []
    connection = sqlite3.connect("file:%s?mode=ro" % urllib.parse.quote(path), uri=True)
    rows = connection.execute("SELECT FILE_NAME, FILE_LOCATION, F_L_H, T_P_H FROM Quiddex").fetchall()
    root_name = os.path.basename(tree)
    for (folder,) in connection.execute('SELECT "Inspection Folder" FROM "Quiddex Parameters"'):
        if folder != tree:
            problems.append("the inspected folder is %r" % folder)
    for name, location, helper, tree_path in rows:
        if tree_path == root_name:
            if location != tree or not name.startswith(root_name + "#"):
                problems.append("the root row is %r" % ((name, location, tree_path),))
            continue
        if not tree_path.startswith(root_name + "/"):
            problems.append("tree path %r is outside the root" % tree_path)
            continue
        rel = tree_path[len(root_name) + 1:]
        paths.append(rel)
        wanted = tree + "/" + rel
        if not os.path.lexists(wanted):
            problems.append("no file at %r" % rel)
        if location != wanted or helper != wanted:
            problems.append("location of %r is %r / %r" % (rel, location, helper))
        # A linked name is "name#address#", the address being the location.
        shown, address = name[:-1].rsplit("#", 1) if name.endswith("#") else (name, None)
        if shown != os.path.basename(rel) or address != wanted:
            problems.append("FILE_NAME of %r is %r" % (rel, name))
    return problems, paths


def main():
    kind, path, tree = sys.argv[1:4]
    problems, paths = {"xml": judge_xml, "db": judge_db}[kind](path, tree)
    for problem in problems:
        print("! " + problem)
    for rel in sorted(paths):
        print("<%s>" % rel)


main()
