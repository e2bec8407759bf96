// The sketch language: types, parser, serializer and linter, with no DOM and no React.
export {};
