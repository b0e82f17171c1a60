<?xml version="1.0" encoding="UTF-8"?>
<tileset name="ext" tilewidth="64" tileheight="64" tilecount="2" columns="2"><image source="ext.png" width="128" height="64"/></tileset>
